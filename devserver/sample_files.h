#pragma once

// Small documents that the development backend hands out: certificate photos
// and payslip PDFs, drawn from a few parameters so that no binary file has to
// be kept in the repository.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel::devserver {

// A PNG (RGB, 8 bits) of a sick certificate: a paper sheet with a coloured
// head, lines of "text" and a stamp. Variants differ in colours and layout.
QByteArray certificatePng(int variant, int width = 180, int height = 240);

// "data:image/png;base64,..." of certificatePng(variant).
QString certificateDataUri(int variant);

// A valid single-page PDF (A4) with the lines in Helvetica, the first one as
// the title. Texts are written in WinAnsiEncoding; characters outside it
// become "?".
QByteArray minimalPdf(const QStringList &lines);

} // namespace quorvel::devserver
