/*
 * Builds the sick-report form: a period field that opens a date-range picker, a photo box that
 * asks for camera permission and takes a picture, and a send button with a spinner. Picked photos
 * are moved into a per-form QTemporaryDir and remembered in m_photo. setPeriod, removePhoto and
 * acceptPickedPhoto change this state and call render, which rewrites the widgets from m_period,
 * m_photo and m_busy. submitSickNote creates the note once, keeps its id, uploads the current
 * photo to it and clears the id only after success, so a retry reuses the same note. Each
 * coroutine holds a QPointer to the screen and stops if the screen is destroyed during an await.
 */
#include "app/employee/sick_notes/sick_note_submit_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/permission_service.h"
#include "app/employee/sick_notes/sick_note_rules.h"
#include "app/employee/sick_notes/sick_notes_log.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/self_service_parts.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

// The photo box: a tap anywhere takes a photo; with one set it shows it,
// cut to the rounded corners, and a red button that removes it.
class CertificatePhotoBox : public TapSurface {
    Q_OBJECT
public:
    explicit CertificatePhotoBox(QWidget *parent)
        : TapSurface(parent) {
        setObjectName(QStringLiteral("certificatePhotoBox"));
        setFixedHeight(250);
        setRadius(16);
        setFill([](const ThemeData &t) { return t.colors.surfaceContainerHighest; });
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        m_prompt = new QWidget(this);
        auto *prompt = new QVBoxLayout(m_prompt);
        prompt->setSpacing(10);
        prompt->addStretch(1);
        prompt->addWidget(new toolkit::IconLabel(glyphs::cameraAlt, 64, toolkit::colors::primary(), m_prompt),
                          0, Qt::AlignHCenter);
        QLabel *text = makeStyledLabel(QStringLiteral("Foto der AU aufnehmen"), 15, QFont::Bold,
                                       toolkit::colors::onSurface(), m_prompt);
        text->setAlignment(Qt::AlignCenter);
        prompt->addWidget(text);
        prompt->addStretch(1);
        layout->addWidget(m_prompt);
        passThroughClicks();

        // The remove button is a child positioned by placeRemove rather than a layout item, so it
        // floats over the photo's top-right corner.
        m_remove = new toolkit::IconButton(glyphs::close, QStringLiteral("Foto entfernen"), this);
        m_remove->setObjectName(QStringLiteral("certificatePhotoRemove"));
        m_remove->setGlyphColor(toolkit::colors::fixed(Qt::white));
        m_remove->setStyleSheet(QStringLiteral("QToolButton { background: #F44336; border-radius: 20px; }"));
        m_remove->hide();
        connect(m_remove, &QAbstractButton::clicked, this, &CertificatePhotoBox::removeRequested);
        // Starts in the empty state: the prompt is shown, the remove button hidden and the border
        // outlined.
        setPhoto(QString());
    }

    void setPhoto(const QString &path) {
        // A path that cannot be loaded gives a null pixmap, so paintEvent draws no picture, while
        // the prompt stays hidden because `set` depends only on the path being non-empty.
        m_pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
        const bool set = !path.isEmpty();
        m_prompt->setVisible(!set);
        m_remove->setVisible(set);
        setAccessibleName(set ? QStringLiteral("AU-Foto ersetzen") : QStringLiteral("Foto der AU aufnehmen"));
        setBorder(set ? toolkit::colors::primary()
                      : toolkit::ThemeColor([](const ThemeData &t) { return t.colors.outlineVariant; }),
                  2);
        placeRemove();
        update();
    }

Q_SIGNALS:
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override {
        TapSurface::resizeEvent(event);
        // Keeps the remove button pinned to the right edge whenever the width changes.
        placeRemove();
    }

    void paintEvent(QPaintEvent *event) override {
        TapSurface::paintEvent(event);
        if (m_pixmap.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Inset by one pixel so that the 2px border stroke drawn along this rectangle stays inside
        // the widget.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath clip;
        clip.addRoundedRect(area, 16, 16);
        p.setClipPath(clip);
        // Cover the box: scale until both sides are filled, centre, cut the rest.
        const QSizeF scaled = QSizeF(m_pixmap.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
        // Clipping is turned off before the border is drawn, so the whole stroke shows over the
        // picture's edge.
        p.setClipping(false);
        p.setPen(QPen(toolkit::currentTheme().colors.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(area, 16, 16);
    }

private:
    void placeRemove() {
        // 8px from the top and right edges, matching the layout margins.
        m_remove->move(width() - m_remove->width() - 8, 8);
        m_remove->raise();
    }

    QWidget *m_prompt = nullptr;
    toolkit::IconButton *m_remove = nullptr;
    QPixmap m_pixmap;
};

toolkit::DateRangePickerOptions sickPeriodPickerOptions(const QDate &today,
                                                        const std::optional<toolkit::DateRange> &current,
                                                        const QColor &primary, bool dark) {
    toolkit::DateRangePickerOptions options;
    options.firstDate = today.addDays(-30);
    options.lastDate = today.addDays(120);
    options.initialRange = current;
    options.currentDate = today;
    options.colors.primary = primary;
    // The days between the chosen ends use primary at 30 % opacity.
    options.colors.secondary = toolkit::withOpacity(primary, 0.30);
    if (dark)
        options.colors.surface = QColor(0x1E, 0x1E, 0x1E);
    return options;
}

SickNoteSubmitScreen::SickNoteSubmitScreen(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("sickNoteSubmitScreen"));
    setAccessibleName(QStringLiteral("Meldung einreichen"));

    auto *scaffold = new toolkit::Scaffold(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, QStringLiteral("Meldung einreichen"));
    scaffold->setAppBar(bar);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 32);
    column->setSpacing(0);

    QLabel *periodHeading =
        makeStyledLabel(QStringLiteral("Zeitraum"), 16, QFont::Bold, toolkit::colors::onSurface(), content);
    column->addWidget(periodHeading);
    column->addSpacing(10);
    m_periodField = new TapSurface(content);
    m_periodField->setObjectName(QStringLiteral("sickPeriodField"));
    m_periodField->setRadius(12);
    m_periodField->setFill([](const ThemeData &t) { return t.colors.surfaceContainerHighest; });
    m_periodField->setBorder([](const ThemeData &t) { return t.colors.outlineVariant; });
    auto *fieldRow = new QHBoxLayout(m_periodField);
    fieldRow->setContentsMargins(16, 16, 16, 16);
    fieldRow->setSpacing(12);
    fieldRow->addWidget(
        new toolkit::IconLabel(glyphs::dateRange, 24, toolkit::colors::primary(), m_periodField));
    m_periodText = makeStyledLabel(QString(), 16, QFont::Normal, toolkit::colors::onSurface(), m_periodField);
    m_periodText->setObjectName(QStringLiteral("sickPeriodText"));
    fieldRow->addWidget(m_periodText, 1);
    fieldRow->addWidget(new toolkit::IconLabel(glyphs::expandMore, 24, hintColor(), m_periodField));
    m_periodField->passThroughClicks();
    periodHeading->setBuddy(m_periodField);
    // The task is dropped at once; the coroutine runs by itself, and its QPointer guard covers the
    // screen being destroyed while the picker is open.
    connect(m_periodField, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> picking = pickSickPeriod(); });
    column->addWidget(m_periodField);
    column->addSpacing(28);

    auto *photoHeading = new QHBoxLayout;
    photoHeading->setSpacing(6);
    QLabel *photoLabel = makeStyledLabel(QStringLiteral("AU-Bescheinigung"), 16, QFont::Bold,
                                         toolkit::colors::onSurface(), content);
    photoHeading->addWidget(photoLabel);
    photoHeading->addWidget(makeStyledLabel(QStringLiteral("(optional)"), 14, QFont::Normal,
                                            toolkit::colors::fixed(QColor(0x9E, 0x9E, 0x9E)), content));
    photoHeading->addStretch(1);
    column->addLayout(photoHeading);
    column->addSpacing(10);
    m_photoBox = new CertificatePhotoBox(content);
    photoLabel->setBuddy(m_photoBox);
    connect(m_photoBox, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> picking = pickCertificatePhoto(); });
    connect(m_photoBox, &CertificatePhotoBox::removeRequested, this, &SickNoteSubmitScreen::removePhoto);
    column->addWidget(m_photoBox);
    column->addSpacing(32);

    m_submit =
        toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Meldung absenden"), content);
    m_submit->setObjectName(QStringLiteral("sickNoteSubmitButton"));
    m_submit->setMinimumHeight(52);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner is laid out inside the button itself, centred, so it stands in for the text that
    // render clears while busy.
    auto *busyLayout = new QHBoxLayout(m_submit);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    m_submitSpinner = new toolkit::Spinner(m_submit);
    m_submitSpinner->setObjectName(QStringLiteral("sickNoteSubmitSpinner"));
    m_submitSpinner->setDiameter(20);
    m_submitSpinner->setStrokeWidth(2);
    m_submitSpinner->setColor(toolkit::colors::fixed(Qt::white));
    busyLayout->addWidget(m_submitSpinner, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, [this]() { QCoro::Task<> sending = submitSickNote(); });
    column->addWidget(m_submit);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sickNoteSubmitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport width, and with the horizontal bar off the form scrolls
    // only vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    scaffold->setBody(scroll);

    // The first render sets the placeholder text, the empty photo box and a disabled send button.
    render();
}

// The private directory goes with the form, and the photo in it.
SickNoteSubmitScreen::~SickNoteSubmitScreen() = default;

void SickNoteSubmitScreen::setPeriod(std::optional<toolkit::DateRange> period) {
    // A different period is a different report: a note kept from a failed
    // upload belongs to the old one.
    if (period != m_period)
        m_createdNoteId.reset();
    m_period = std::move(period);
    render();
}

void SickNoteSubmitScreen::removePhoto() {
    // The file is removed before m_photo is reset, because discardPhotoFile reads the path from
    // m_photo.
    discardPhotoFile();
    m_photo.reset();
    render();
}

QCoro::Task<> SickNoteSubmitScreen::pickSickPeriod() {
    const QPointer<SickNoteSubmitScreen> self(this);
    const ThemeData &theme = toolkit::currentTheme();
    toolkit::DateRangePickerOptions options =
        sickPeriodPickerOptions(toolkit::Clock::today(), m_period, theme.colors.primary, theme.isDark());
    QCoro::Task<std::optional<toolkit::DateRange>> picking = toolkit::showDateRangePicker(this, options);
    const std::optional<toolkit::DateRange> chosen = co_await std::move(picking);
    // A cancelled picker returns no range and leaves the period as it was.
    if (!self || !chosen)
        co_return;
    setPeriod(chosen);
}

QCoro::Task<> SickNoteSubmitScreen::pickCertificatePhoto() {
    const QPointer<SickNoteSubmitScreen> self(this);
    try {
        QCoro::Task<PermissionStatus> asking = PermissionService().request(Permission::Camera);
        const PermissionStatus status = co_await std::move(asking);
        if (!self)
            co_return;
        // Any status other than Granted ends with the message, and the picker is never opened.
        if (status != PermissionStatus::Granted) {
            showMessage(QStringLiteral("Kamerazugriff erforderlich."));
            co_return;
        }
        ImagePickOptions options;
        options.source = ImageSource::Camera;
        options.preferredCamera = CameraDevice::Rear;
        options.maxWidth = 1920;
        options.imageQuality = 70;
        QCoro::Task<std::optional<PickedImage>> picking = m_picker.pickImage(options);
        const std::optional<PickedImage> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        // acceptPickedPhoto may throw FileError, which the catch below only logs.
        acceptPickedPhoto(*picked);
    } catch (const std::exception &error) {
        // No camera path on this platform, or the picker failed: the form works on without a photo.
        qCDebug(lcSickNotes).noquote() << u"Fehler beim Bild wählen: " % errorText(error);
    }
}

void SickNoteSubmitScreen::acceptPickedPhoto(const PickedImage &picked) {
    // The type is checked on the picked path before anything is moved, so a refused file stays
    // where the picker left it.
    if (!certificateType(picked.path)) {
        showMessage(QStringLiteral("Nur JPG oder PNG Bilder erlaubt."));
        return;
    }
    std::optional<CertificatePhoto> kept = keepPrivately(picked);
    if (!kept)
        throw FileError(QStringLiteral("Foto kann nicht übernommen werden"), picked.name);
    // The old file is removed only after the new one is kept, so a failed keep throws and leaves
    // the previous photo in place.
    discardPhotoFile();
    m_photo = std::move(kept);
    render();
}

std::optional<CertificatePhoto> SickNoteSubmitScreen::keepPrivately(const PickedImage &picked) {
    // The directory is created on the first photo and reused for later ones. If it is invalid, the
    // pointer is reset so the next pick tries again.
    if (!m_photoDir) {
        m_photoDir = std::make_unique<QTemporaryDir>(); // owner-only, removed with the form
        if (!m_photoDir->isValid()) {
            m_photoDir.reset();
            return std::nullopt;
        }
    }
    const QString name = picked.path.mid(picked.path.lastIndexOf(u'/') + 1);
    // Uses the same -1 rule as certificateType but keeps the original case, so "IMG.JPEG" becomes
    // "certificate-1.JPEG".
    const QString extension = name.mid(name.lastIndexOf(u'.') + 1);
    // The counter gives each kept photo a new name (certificate-1, certificate-2, ...), so a new
    // photo never lands on the file of the one it replaces, which is still there at this point.
    const QString target =
        m_photoDir->filePath(u"certificate-" % QString::number(++m_photoCount) % u'.' % extension);
    // The capture is the picker's own file: moving it leaves no copy outside.
    if (!QFile::rename(picked.path, target) && !QFile::copy(picked.path, target))
        return std::nullopt;
    // Owner read and write only; the result of setting the permissions is not checked.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The picked name is kept because it later decides the upload type.
    return CertificatePhoto{target, name};
}

void SickNoteSubmitScreen::discardPhotoFile() {
    if (m_photo)
        QFile::remove(m_photo->path);
}

QCoro::Task<> SickNoteSubmitScreen::submitSickNote() {
    // Nothing happens without a period or while a send is running; render also disables the button
    // in both cases.
    if (!m_period || m_busy)
        co_return;
    const QPointer<SickNoteSubmitScreen> self(this);
    ApiService &api = m_api; // outlives the screen
    m_busy = true;
    render();
    try {
        // Only the first attempt creates a note; after a failed upload the kept id makes the retry
        // skip straight to the photo.
        if (!m_createdNoteId) {
            const SickPeriodBounds bounds = sickPeriodBounds(m_period->start, m_period->end);
            QCoro::Task<QString> creating = api.createSickNote(bounds.start, bounds.end);
            const QString id = co_await std::move(creating);
            // If the screen was destroyed during creation, no member is touched after the await.
            if (!self)
                co_return;
            m_createdNoteId = id;
        }
        // The photo set now, which may have changed while the note was created.
        if (m_photo) {
            QFile file(m_photo->path);
            // An unreadable file throws FileError, and the catch reports it while m_createdNoteId
            // stays, so the next send does not create the note again.
            if (!file.open(QIODevice::ReadOnly))
                throw FileError(file.errorString(), m_photo->name);
            const QByteArray bytes = file.readAll();
            // The fallback to jpg applies only to a name that certificateType refuses, and
            // acceptPickedPhoto never keeps such a name.
            const CertificateType type =
                certificateType(m_photo->name)
                    .value_or(CertificateType{QStringLiteral("jpg"), QStringLiteral("image/jpeg")});
            // The id is copied into a local before the await, so the call holds its own value.
            const QString noteId = *m_createdNoteId;
            QCoro::Task<> uploading = api.uploadSickNoteImage(bytes, type.contentType, noteId, type.suffix);
            co_await std::move(uploading);
        }
        // Checked here because the upload's await, or the creation when there was no photo, may
        // have outlived the screen.
        if (!self)
            co_return;
        // On success the id is forgotten, so this form would start a fresh note.
        m_createdNoteId.reset();
        showMessage(QStringLiteral("Krankmeldung und Foto erfolgreich eingereicht!"));
        m_busy = false;
        if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
            navigator->close(this);
        co_return;
    } catch (const std::exception &error) {
        // The message is shown only if the screen still exists; an id from a successful creation
        // stays for the retry.
        if (self)
            showMessage(u"Fehler beim Senden: " % errorText(error));
    }
    if (!self)
        co_return;
    // Reached only after an error: busy is cleared and render enables the button again.
    m_busy = false;
    render();
}

void SickNoteSubmitScreen::showMessage(const QString &text) {
    toolkit::showSnackBar(this, text);
}

void SickNoteSubmitScreen::render() {
    // The chosen period is shown in bold and the placeholder question in normal weight.
    if (m_period) {
        m_periodText->setText(sickPeriodText(m_period->start, m_period->end));
        QFont font = m_periodText->font();
        font.setBold(true);
        m_periodText->setFont(font);
    } else {
        m_periodText->setText(QStringLiteral("Wann bist du krank?"));
        QFont font = m_periodText->font();
        font.setBold(false);
        m_periodText->setFont(font);
    }
    // The field's accessible name follows whatever text is visible.
    m_periodField->setAccessibleName(u"Zeitraum: " % m_periodText->text());
    // setPhoto reloads the pixmap from the file on every render, busy changes included.
    m_photoBox->setPhoto(m_photo ? m_photo->path : QString());
    m_submit->setEnabled(m_period.has_value() && !m_busy);
    // The text is emptied while busy so that only the spinner shows, and the fixed accessible name
    // keeps the button announced the same way.
    m_submit->setText(m_busy ? QString() : QStringLiteral("Meldung absenden"));
    m_submit->setAccessibleName(QStringLiteral("Meldung absenden"));
    m_submitSpinner->setVisible(m_busy);
}

} // namespace quorvel::app

#include "sick_note_submit_screen.moc"
