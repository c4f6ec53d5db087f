#pragma once

#include <QString>

namespace quorvel::app {

// The program's own folder for documents downloaded to be opened (the
// employee's payslips): under the user's cache location, never the shared
// temporary folder, and readable by the user alone. Its contents live only
// for one session: the sign-out and the next start remove them.
class PrivateDownloads {
public:
    // The folder, created owner-only (0700) when missing and set so again
    // when it exists. A link or file in its place is removed first, so the
    // path never leads elsewhere. Throws FileError when it cannot be made.
    static QString folder();
    // Removes the folder with everything in it; quiet when it is missing.
    // Returns false when something could not be removed.
    static bool clear();

    // The longest file name, in bytes of its UTF-8 form, that the file
    // systems of the supported platforms accept.
    static constexpr qsizetype kLongestName = 255;
    // `name` shortened to at most `limit` UTF-8 bytes: the end is cut before
    // the extension (a final ".xyz" of at most 16 characters), whole
    // characters only, so the extension survives; a name that fits stays as
    // it is.
    static QString fittingName(const QString &name, qsizetype limit = kLongestName);
};

} // namespace quorvel::app
