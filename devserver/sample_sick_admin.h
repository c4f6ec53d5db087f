#pragma once

// Sick notes whose certificate references take the forms the administration
// page must read beside the stored photos and data URIs: an https address
// (outside this backend, so the preview is unavailable) and bare Base64.

#include "devserver/dev_data.h"

namespace quorvel::devserver {

namespace sample {
inline constexpr char kSickHttpsCertificateId[] = "5c000000-0000-4000-8000-0000000000f1";  // -30..-28
inline constexpr char kSickBase64CertificateId[] = "5c000000-0000-4000-8000-0000000000f2"; // -60..-56
} // namespace sample

// Adds them (past periods, to two of the sample's technicians); called last
// by seedSampleData so no other record's id moves.
void addSickAdminSamples(DevData &data);

} // namespace quorvel::devserver
