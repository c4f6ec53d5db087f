#pragma once

// The sample company of the development backend: Nordwerk Netzservice GmbH
// with about forty technicians, its administrators, a sub-company, and three
// months of absences, payslips, service entries and calendar entries around
// the backend's "today" (DevData::today()). Built from a fixed seed, so the
// same day always gives the same data.

#include "devserver/dev_data.h"

namespace quorvel::devserver {

namespace sample {
inline constexpr quint32 kSeed = 20240917;

// Companies beside seed::kCompanyId (SUB_HOLDER; provision, ranking and
// payslip switched on).
inline constexpr char kSubCompanyId[] = "7d3f1a52-0c4e-4b8a-9e21-5a6b7c8d9e02"; // active sub-company
inline constexpr char kSubCompanyName[] = "Nordwerk Montage Süd GmbH";
inline constexpr char kPendingSubCompanyId[] = "7d3f1a52-0c4e-4b8a-9e21-5a6b7c8d9e03"; // link not approved
inline constexpr char kPendingSubCompanyName[] = "Elbkabel Service GmbH";
inline constexpr char kOtherCompanyId[] = "7d3f1a52-0c4e-4b8a-9e21-5a6b7c8d9e04"; // unlinked, no switches
inline constexpr char kOtherCompanyName[] = "Havelnetz Technik GmbH";

// Accounts beside the four seed accounts.
inline constexpr char kDispatcherId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000005";
inline constexpr char kDispatcherEmail[] =
    "anna.richter@nordwerk-netzservice.de"; // BAE_MANAGE, HOLIDAY_MANAGE, SICK_MANAGE, SERVICES_MANAGE,
                                            // DESKTOP
inline constexpr char kPayrollId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000006";
inline constexpr char kPayrollEmail[] =
    "stefan.braun@nordwerk-netzservice.de"; // PAYSLIP_MANAGE, ACCOUNT_MANAGE, DESKTOP
inline constexpr char kTeamLeadId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000007";
inline constexpr char kTeamLeadEmail[] = "daniel.schaefer@nordwerk-netzservice.de"; // SUB_MANAGE, DESKTOP
inline constexpr char kDisabledId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000008";
inline constexpr char kDisabledEmail[] = "tobias.krause@nordwerk-netzservice.de"; // TECHNICIAN, DISABLED
inline constexpr char kSubAdminId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000101";
inline constexpr char kSubAdminEmail[] = "sabine.krueger@nordwerk-sued.de"; // COMPANY_ADMIN, DESKTOP
inline constexpr char kPendingSubAdminId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000201";
inline constexpr char kPendingSubAdminEmail[] = "thomas.wolf@elbkabel-service.de"; // COMPANY_ADMIN, DESKTOP
inline constexpr char kOtherAdminId[] = "0b6e2f4a-1c3d-4e5f-8a9b-000000000301";
inline constexpr char kOtherAdminEmail[] = "petra.neumann@havelnetz-technik.de"; // COMPANY_ADMIN, DESKTOP

// Lukas Hoffmann's (seed::kTechnicianId) own records, relative to today.
inline constexpr char kSickApprovedId[] = "5c000000-0000-4000-8000-000000000001"; // -45..-43, stored photo
inline constexpr char kSickRejectedId[] = "5c000000-0000-4000-8000-000000000002"; // -20, no photo
inline constexpr char kSickPendingId[] = "5c000000-0000-4000-8000-000000000003";  // -2..0, inline photo
inline constexpr char kVacationApprovedId[] = "7a000000-0000-4000-8000-000000000001"; // NORMAL, past
inline constexpr char kVacationPendingId[] = "7a000000-0000-4000-8000-000000000002";  // NORMAL, +21
inline constexpr char kVacationRejectedId[] = "7a000000-0000-4000-8000-000000000003"; // NORMAL, +40
inline constexpr char kVacationNewId[] = "7a000000-0000-4000-8000-000000000004";      // SPECIAL, +10
inline constexpr char kVacationLastYearId[] = "7a000000-0000-4000-8000-000000000005"; // NORMAL, last August
inline constexpr char kPayslipCurrentId[] = "9a000000-0000-4000-8000-000000000001";   // today 08:00, with PDF
inline constexpr char kPayslipPreviousId[] = "9a000000-0000-4000-8000-000000000002";  // end of last month
inline constexpr char kServiceTodayId[] = "5e000000-0000-4000-8000-000000000001";     // today 09:15, PENDING

// Fixed counts of the sample (the rest follows from the seed).
inline constexpr int kNordwerkTechnicians = 40; // holding TECHNICIAN or SUB_MANAGE themselves
inline constexpr int kHardwareItems = 10;
inline constexpr int kServiceItems = 8;
} // namespace sample

// Replaces every account but the four seed accounts and all business data
// by the sample around data.today().
void seedSampleData(DevData &data);

// The catalogue of GET /services/types.
void seedCatalogue(BusinessData &business);

} // namespace quorvel::devserver
