/*
 * Declares the icon-font code points, the theme-aware colour type with its role accessors, and the
 * functions that turn a code point into text, an icon or a pixmap. A code point from glyphs goes
 * to glyphText for font-based text, or to glyphIcon and glyphPixmap to be drawn. ThemeColor lets
 * an icon take its colour from the theme each time it paints, while a plain QColor stays fixed.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

namespace quorvel::toolkit {

// A declaration is enough here because ThemeColor only takes ThemeData by reference.
struct ThemeData;

// Code points of the Material Icons font (checked against the font's ligatures).
namespace glyphs {
// Each constant is inline constexpr, so every translation unit shares one definition. Every value
// listed lies below 0x10000, so glyphText returns a one-character string for it.
inline constexpr char32_t accountCircle = 0xe853;
inline constexpr char32_t add = 0xe145;
inline constexpr char32_t adminPanelSettings = 0xef3d;
inline constexpr char32_t analytics = 0xef3e;
inline constexpr char32_t apartment = 0xea40;
inline constexpr char32_t arrowBack = 0xe5c4;
inline constexpr char32_t arrowDownward = 0xe5db;
inline constexpr char32_t arrowForward = 0xe5c8;
inline constexpr char32_t arrowUpward = 0xe5d8;
inline constexpr char32_t barChart = 0xe26b;
inline constexpr char32_t beachAccess = 0xeb3e;
inline constexpr char32_t bolt = 0xea0b;
inline constexpr char32_t build = 0xe869;
inline constexpr char32_t business = 0xe0af;
inline constexpr char32_t calendarMonth = 0xebcc;
inline constexpr char32_t calendarToday = 0xe935;
inline constexpr char32_t cameraAlt = 0xe3b0;
inline constexpr char32_t cameraswitch = 0xefeb;
inline constexpr char32_t cancel = 0xe5c9;
inline constexpr char32_t celebration = 0xea65;
inline constexpr char32_t check = 0xe5ca;
inline constexpr char32_t checkCircle = 0xe86c;
inline constexpr char32_t chevronLeft = 0xe5cb;
inline constexpr char32_t chevronRight = 0xe5cc;
// Used by the snack bar's close button.
inline constexpr char32_t close = 0xe5cd;
inline constexpr char32_t cloudOff = 0xe2c1;
inline constexpr char32_t cloudUpload = 0xe2c3;
inline constexpr char32_t contentCopy = 0xe14d;
inline constexpr char32_t contentPaste = 0xe14f;
inline constexpr char32_t dashboard = 0xe871;
inline constexpr char32_t dateRange = 0xe916;
inline constexpr char32_t deleteIcon = 0xe872;
inline constexpr char32_t description = 0xe873;
inline constexpr char32_t designServices = 0xf10a;
inline constexpr char32_t desktopWindows = 0xe30c;
inline constexpr char32_t devices = 0xe1b1;
inline constexpr char32_t domain = 0xe7ee;
inline constexpr char32_t download = 0xf090;
inline constexpr char32_t edit = 0xe3c9;
inline constexpr char32_t email = 0xe0be;
inline constexpr char32_t emojiEvents = 0xea23;
inline constexpr char32_t engineering = 0xea3d;
inline constexpr char32_t error = 0xe000;
inline constexpr char32_t errorOutline = 0xe001;
inline constexpr char32_t euro = 0xea15;
inline constexpr char32_t event = 0xe878;
inline constexpr char32_t expandLess = 0xe5ce;
inline constexpr char32_t expandMore = 0xe5cf;
inline constexpr char32_t fileDownload = 0xe2c4;
inline constexpr char32_t filterList = 0xe152;
inline constexpr char32_t fingerprint = 0xe90d;
inline constexpr char32_t flashOff = 0xe3e6;
inline constexpr char32_t flashOn = 0xe3e7;
inline constexpr char32_t folderOpen = 0xe2c8;
inline constexpr char32_t gridView = 0xe9b0;
inline constexpr char32_t group = 0xe7ef;
inline constexpr char32_t groups = 0xf233;
inline constexpr char32_t handyman = 0xf10b;
inline constexpr char32_t healing = 0xe3f3;
inline constexpr char32_t helpOutline = 0xe8fd;
inline constexpr char32_t home = 0xe88a;
inline constexpr char32_t hourglassEmpty = 0xe88b;
inline constexpr char32_t image = 0xe3f4;
inline constexpr char32_t info = 0xe88e;
inline constexpr char32_t insights = 0xf092;
inline constexpr char32_t key = 0xe73c;
inline constexpr char32_t keyboardArrowDown = 0xe313;
inline constexpr char32_t keyboardArrowUp = 0xe316;
inline constexpr char32_t leaderboard = 0xf20c;
inline constexpr char32_t link = 0xe157;
inline constexpr char32_t list = 0xe896;
inline constexpr char32_t localHospital = 0xe548;
inline constexpr char32_t lock = 0xe897;
inline constexpr char32_t lockOutline = 0xe899;
inline constexpr char32_t login = 0xea77;
inline constexpr char32_t logout = 0xe9ba;
inline constexpr char32_t mail = 0xe158;
inline constexpr char32_t manageAccounts = 0xf02e;
inline constexpr char32_t medicalServices = 0xf109;
inline constexpr char32_t menu = 0xe5d2;
inline constexpr char32_t menuOpen = 0xe9bd;
inline constexpr char32_t militaryTech = 0xea3f;
inline constexpr char32_t miscellaneousServices = 0xf10c;
inline constexpr char32_t moreHoriz = 0xe5d3;
inline constexpr char32_t moreVert = 0xe5d4;
inline constexpr char32_t notifications = 0xe7f4;
inline constexpr char32_t openInNew = 0xe89e;
inline constexpr char32_t payments = 0xef63;
inline constexpr char32_t pending = 0xef64;
inline constexpr char32_t people = 0xe7fb;
inline constexpr char32_t person = 0xe7fd;
inline constexpr char32_t personAdd = 0xe7fe;
inline constexpr char32_t personOutline = 0xe7ff;
inline constexpr char32_t phoneAndroid = 0xe324;
inline constexpr char32_t photoCamera = 0xe412;
inline constexpr char32_t pictureAsPdf = 0xe415;
inline constexpr char32_t pin = 0xf045;
inline constexpr char32_t qrCode = 0xef6b;
inline constexpr char32_t qrCodeScanner = 0xf206;
inline constexpr char32_t receipt = 0xe8b0;
inline constexpr char32_t receiptLong = 0xef6e;
inline constexpr char32_t refresh = 0xe5d5;
inline constexpr char32_t rocketLaunch = 0xeb9b;
inline constexpr char32_t roomService = 0xeb49;
inline constexpr char32_t save = 0xe161;
inline constexpr char32_t schedule = 0xe8b5;
inline constexpr char32_t search = 0xe8b6;
inline constexpr char32_t security = 0xe32a;
inline constexpr char32_t send = 0xe163;
inline constexpr char32_t settings = 0xe8b8;
inline constexpr char32_t shield = 0xe9e0;
inline constexpr char32_t sick = 0xf220;
inline constexpr char32_t sort = 0xe164;
inline constexpr char32_t spaceDashboard = 0xe66b;
inline constexpr char32_t star = 0xe838;
inline constexpr char32_t supervisorAccount = 0xe8d3;
inline constexpr char32_t swapHoriz = 0xe8d4;
inline constexpr char32_t sync = 0xe627;
inline constexpr char32_t syncProblem = 0xe629;
inline constexpr char32_t timeline = 0xe922;
inline constexpr char32_t today = 0xe8df;
inline constexpr char32_t trendingDown = 0xe8e3;
inline constexpr char32_t trendingUp = 0xe8e5;
inline constexpr char32_t tune = 0xe429;
inline constexpr char32_t upload = 0xf09b;
inline constexpr char32_t uploadFile = 0xe9fc;
inline constexpr char32_t verifiedUser = 0xe8e8;
inline constexpr char32_t viewList = 0xe8ef;
inline constexpr char32_t visibility = 0xe8f4;
inline constexpr char32_t visibilityOff = 0xe8f5;
inline constexpr char32_t vpnKey = 0xe0da;
inline constexpr char32_t warning = 0xe002;
inline constexpr char32_t wavingHand = 0xe766;
inline constexpr char32_t work = 0xe8f9;
inline constexpr char32_t workspacePremium = 0xe7af;
inline constexpr char32_t zoomIn = 0xe8ff;
} // namespace glyphs

// A colour that is looked up in the theme in force whenever it is painted,
// so icons follow a theme switch.
using ThemeColor = std::function<QColor(const ThemeData &)>;
namespace colors {
// Each accessor returns a fresh callable that reads one role of the theme it is given when called.
ThemeColor primary();
ThemeColor onPrimary();
ThemeColor onSurface();
ThemeColor onSurfaceVariant();
ThemeColor error();
// Ignores the theme and always yields the given colour.
ThemeColor fixed(const QColor &color);
} // namespace colors

// The glyph as a one-character string in the icon font.
QString glyphText(char32_t codePoint);

// An icon that paints the glyph in `color` (default: the theme's icon colour);
// disabled it is drawn at 38 % opacity. Without the icon font it draws an
// outlined square of the same size, so layouts do not change.
QIcon glyphIcon(char32_t codePoint, ThemeColor color = {});
// Wraps the colour in colors::fixed, so an icon made this way does not follow a theme switch.
QIcon glyphIcon(char32_t codePoint, const QColor &color);
// Pixmap of a glyph icon at `size` logical pixels for `devicePixelRatio`.
QPixmap glyphPixmap(char32_t codePoint, const QColor &color, int size, qreal devicePixelRatio = 1.0);

} // namespace quorvel::toolkit
