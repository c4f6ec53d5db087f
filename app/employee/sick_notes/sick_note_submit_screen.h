#pragma once

#include "app/core/platform/image_picker.h"
#include "toolkit/widgets/date_picker.h"

#include <QDate>
#include <QTemporaryDir>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace quorvel::toolkit {
class IconButton;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class CertificatePhotoBox;
class TapSurface;

// A certificate photo of the form: the private copy and the picked name.
struct CertificatePhoto {
    QString path; // inside the form's private directory
    QString name; // the picked file's name (its extension gives the upload type)
};

// The date-range picker of the sick period: from 30 days before `today` to
// 120 days after it, the current period preselected; chosen days in `primary`,
// the days between at 30 % of it, on #1E1E1E in a dark theme.
toolkit::DateRangePickerOptions sickPeriodPickerOptions(const QDate &today,
                                                        const std::optional<toolkit::DateRange> &current,
                                                        const QColor &primary, bool dark);

// "Meldung einreichen": an employee reports sick days and, optionally, a
// photo of the certificate taken with the camera. Sending creates the sick
// note, then uploads the photo; the form closes on success (no result).
//
// A note that was created but whose photo could not be uploaded is kept: the
// next send uploads the photo to that note and creates no second one (a new
// period starts a new report). The photo is kept in a private directory of the
// form, removed when the form closes.
class SickNoteSubmitScreen : public QWidget {
    Q_OBJECT
public:
    explicit SickNoteSubmitScreen(ApiService &api, QWidget *parent = nullptr);
    ~SickNoteSubmitScreen() override;

    QCoro::Task<> pickSickPeriod();
    QCoro::Task<> pickCertificatePhoto();
    QCoro::Task<> submitSickNote();

    // What pickCertificatePhoto does with the picker's file: refuses another
    // type ("Nur JPG oder PNG Bilder erlaubt."), else keeps it privately as
    // the photo. Throws FileError when it cannot be kept.
    void acceptPickedPhoto(const PickedImage &picked);
    // What pickSickPeriod does with a confirmed range.
    void setPeriod(std::optional<toolkit::DateRange> period);
    void removePhoto();

    const std::optional<toolkit::DateRange> &period() const { return m_period; }
    const std::optional<CertificatePhoto> &photo() const { return m_photo; }
    bool isBusy() const { return m_busy; }
    // The note created by an earlier send whose photo upload failed.
    const std::optional<QString> &createdNoteId() const { return m_createdNoteId; }

private:
    void render();
    // Moves the picked file into the private directory; none when that fails.
    std::optional<CertificatePhoto> keepPrivately(const PickedImage &picked);
    void discardPhotoFile();
    void showMessage(const QString &text);

    std::optional<toolkit::DateRange> m_period;
    std::optional<CertificatePhoto> m_photo;
    ApiService &m_api;
    bool m_busy = false;
    std::optional<QString> m_createdNoteId;
    ImagePicker m_picker;
    std::unique_ptr<QTemporaryDir> m_photoDir;
    int m_photoCount = 0;

    TapSurface *m_periodField = nullptr;
    QLabel *m_periodText = nullptr;
    CertificatePhotoBox *m_photoBox = nullptr;
    QPushButton *m_submit = nullptr;
    toolkit::Spinner *m_submitSpinner = nullptr;
};

} // namespace quorvel::app
