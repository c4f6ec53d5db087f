/*
 * Maps each catalogue icon to a code point of the icon font: most come from this namespace's own
 * constants, while home, build and devices come from the toolkit's glyph list.
 */
#include "app/employee/service_entry/catalog_glyphs.h"

#include "toolkit/theme/icons.h"

namespace quorvel::app::entry_glyphs {

char32_t catalogGlyph(CatalogIcon icon) {
    namespace glyphs = toolkit::glyphs;
    switch (icon) {
    case CatalogIcon::Router:
        return router;
    case CatalogIcon::Wifi:
        return wifi;
    case CatalogIcon::Tv:
        return tv;
    case CatalogIcon::Phone:
        return phone;
    case CatalogIcon::Installation:
        return construction;
    case CatalogIcon::Home:
        return glyphs::home;
    case CatalogIcon::Network:
        return lan;
    case CatalogIcon::Cable:
        return cable;
    case CatalogIcon::Build:
        return glyphs::build;
    case CatalogIcon::Manual:
        return editNote;
    case CatalogIcon::Devices:
        break;
    }
    // Devices, and any value outside the listed enumerators, end here, so every input yields a
    // glyph.
    return glyphs::devices;
}

} // namespace quorvel::app::entry_glyphs
