#pragma once

#include <QWidget>

namespace quorvel::app {

// The signed-in employee's own service entries with their approval status.
class MyServicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MyServicesScreen(QWidget *parent = nullptr);
    ~MyServicesScreen() override;
};

} // namespace quorvel::app
