#pragma once

#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/surface.h"

namespace quorvel::toolkit {

// A card in the theme's card style (colour, corner radius, elevation, clip);
// each value can be changed per card. Give it a layout for its content.
class Card : public Surface {
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);

private:
    CardStyle m_applied; // the theme's values last taken over
};

} // namespace quorvel::toolkit
