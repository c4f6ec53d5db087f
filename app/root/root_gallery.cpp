// The page of the auth wrapper while it reads the token and loads the account.

#include "app/root/auth_wrapper.h"
#include "tools/gallery/gallery_registry.h"

namespace {

using namespace quorvel;
using gallery::GalleryContext;

} // namespace

QUORVEL_GALLERY_SCREEN(shells_progress, [](const GalleryContext &c) { c.show(app::createProgressPage()); });
