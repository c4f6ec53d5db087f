#pragma once

#include "toolkit/widgets/surface.h"

#include <functional>

namespace quorvel::app {

// What the list shows when there are no entries; its button runs `onCreate`.
class ServicesEmptyState : public toolkit::Surface {
    Q_OBJECT
public:
    explicit ServicesEmptyState(std::function<void()> onCreate, QWidget *parent = nullptr);
};

} // namespace quorvel::app
