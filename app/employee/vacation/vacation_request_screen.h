#pragma once

#include "toolkit/widgets/date_picker.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QPushButton;

namespace quorvel::toolkit {
class Spinner;
}

namespace quorvel::app {

class ApiService;

// The form on which an employee requests vacation: a period and a type,
// then one submission. Closes itself (without a result) after a success;
// the success message stays visible on the page below.
class VacationRequestScreen : public QWidget {
    Q_OBJECT
public:
    explicit VacationRequestScreen(ApiService &api, QWidget *parent = nullptr);

    const std::optional<toolkit::DateRange> &period() const { return m_period; }
    void setPeriod(std::optional<toolkit::DateRange> period);
    const QString &typeLabel() const { return m_typeLabel; }
    bool isBusy() const { return m_busy; }

    // The tap on the period field: the range picker from today to today + 365
    // days, without a preselection; a cancel changes nothing.
    QCoro::Task<> pickRequestPeriod();
    // The button "Antrag absenden"; does nothing without a period or while busy.
    QCoro::Task<> submitVacationRequest();

    // The picker's options as this form opens it (for the current theme).
    static toolkit::DateRangePickerOptions pickerOptions();

private:
    void render();

    ApiService &m_api;
    std::optional<toolkit::DateRange> m_period;
    QString m_typeLabel;
    bool m_busy = false;

    QPushButton *m_periodField = nullptr;
    QComboBox *m_typeField = nullptr;
    QPushButton *m_submit = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
};

} // namespace quorvel::app
