#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quorvel::app {

// The help card of the calendar page on BAE capacity planning: fixed texts
// in one collapsible section, collapsed whenever the card is built. The four
// rule sections stand two per row from 980 px of content width, else one
// below the other. `compact` narrows the side margins (16 instead of 32 px).
class BaeConceptCard : public QWidget {
    Q_OBJECT
public:
    explicit BaeConceptCard(bool compact, QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QPushButton *headerButton() const { return m_header; }
    QWidget *content() const { return m_content; }
    // The parts in their order: intro, the four rules, example, pseudo-code, FAQ.
    const QList<QWidget *> &parts() const { return m_parts; }
    int ruleColumns() const { return m_columns; }
    QLabel *pseudoCode() const { return m_code; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRules();

    QPushButton *m_header = nullptr;
    QWidget *m_content = nullptr;
    QGridLayout *m_rules = nullptr;
    QList<QWidget *> m_ruleSections;
    QList<QWidget *> m_parts;
    QLabel *m_code = nullptr;
    int m_columns = 0;
};

} // namespace quorvel::app
