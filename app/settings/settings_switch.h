#pragma once

#include <QCheckBox>

namespace quorvel::app {

// An on/off switch: a check box underneath (Tab, Space, and read as a
// checkable control by screen readers), drawn as a track with a thumb.
// Selected: the theme's primary colour for the track, white for the thumb.
class SettingsSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit SettingsSwitch(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace quorvel::app
