// The permissions onboarding as it opens: nothing granted yet.

#include "app/settings/permissions_screen.h"
#include "tools/gallery/gallery_registry.h"

#include <QWidget>

QUORVEL_GALLERY_SCREEN(permissions, [](const quorvel::gallery::GalleryContext &c) {
    c.show(new quorvel::app::PermissionsScreen([] { return new QWidget; }));
});
