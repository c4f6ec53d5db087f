#include "app/employee/my_services/my_services_screen.h"

namespace quorvel::app {

MyServicesScreen::MyServicesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myServicesScreen"));
}

MyServicesScreen::~MyServicesScreen() = default;

} // namespace quorvel::app
