#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// The contract of the image picker. No native half serves it on the
// desktop, so pickImage fails with engine::MissingPluginException.
//   "pickImage" {source: "camera" | "gallery", preferredCamera: "rear" | "front",
//                maxWidth?: real (pixels), imageQuality?: integer 0..100}
//       -> null when the user cancels, else {path: text, name: text}
namespace image_picker {
inline constexpr char kChannel[] = "quorvel/image_picker";
inline constexpr char kPickImage[] = "pickImage";
} // namespace image_picker

enum class ImageSource { Camera, Gallery };
enum class CameraDevice { Rear, Front };

struct ImagePickOptions {
    ImageSource source = ImageSource::Camera;
    CameraDevice preferredCamera = CameraDevice::Rear;
    std::optional<double> maxWidth;
    std::optional<int> imageQuality; // 0 to 100
};

struct PickedImage {
    QString path;
    QString name;
};

class ImagePicker {
public:
    // On Platform::messenger().
    ImagePicker();
    explicit ImagePicker(engine::BinaryMessenger *messenger);

    QCoro::Task<std::optional<PickedImage>> pickImage(ImagePickOptions options) const;

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
