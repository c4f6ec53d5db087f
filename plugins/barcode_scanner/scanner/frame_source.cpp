/*
 * Picks cameras by index from a listed set: chooseCamera for a new start, nextCamera for a switch,
 * both returning -1 when none qualifies.
 */
#include "plugins/barcode_scanner/scanner/frame_source.h"

namespace quorvel::plugins::barcode_scanner {

// Preference order: the first camera of the wanted facing, then the first marked default, then
// index 0. With [Front, Back default], both Back and Unknown give 1.
int chooseCamera(const QList<CameraDescription> &cameras, CameraFacing preferred) {
    if (cameras.isEmpty())
        return -1;
    if (preferred != CameraFacing::Unknown)
        for (qsizetype i = 0; i < cameras.size(); ++i)
            if (cameras.at(i).facing == preferred)
                return int(i);
    for (qsizetype i = 0; i < cameras.size(); ++i)
        if (cameras.at(i).isDefault)
            return int(i);
    return 0;
}

int nextCamera(const QList<CameraDescription> &cameras, int current) {
    const int count = int(cameras.size());
    if (count == 0)
        return -1;
    if (current < 0 || current >= count)
        return 0; // the running camera is gone: any present one is another
    if (count == 1)
        return -1;
    const CameraFacing facing = cameras.at(current).facing;
    // Searches forward, wrapping, for the opposite facing. In [Back, Front, Back] from index 2,
    // step 1 reaches Back at 0 and step 2 returns Front at 1; with no match it falls to the plain
    // next index.
    if (facing != CameraFacing::Unknown) {
        const CameraFacing other = facing == CameraFacing::Back ? CameraFacing::Front : CameraFacing::Back;
        for (int step = 1; step < count; ++step) {
            const int candidate = (current + step) % count;
            if (cameras.at(candidate).facing == other)
                return candidate;
        }
    }
    return (current + 1) % count;
}

} // namespace quorvel::plugins::barcode_scanner
