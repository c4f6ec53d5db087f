#pragma once

#include "toolkit/widgets/surface_shape.h"

#include <QColor>
#include <QMargins>
#include <QRectF>

class QPainter;

namespace quorvel::toolkit {

// How far the shadow of `elevation` reaches beyond the rect it lies under
// (logical pixels; the bottom one includes the drop).
QMargins shadowMargins(qreal elevation);

// Paints the shadow of a surface whose outline is (rect, radius, corners),
// lifted by `elevation`: the outline blurred and dropped a little, in `color`
// at about a third of its alpha, as material shadows are. It comes from a
// process-wide cache of nine-slice pixmaps per elevation, radius, corners,
// colour and device pixel ratio, so a larger rect costs no more. Paint it
// before the body of the surface.
void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, qreal elevation, const QColor &color,
                 Corners corners = Corners::All);

// The number of shadow pixmaps held by the cache.
int cachedShadowCount();

} // namespace quorvel::toolkit
