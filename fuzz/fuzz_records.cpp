// The record readers on arbitrary JSON: they either read a record or fail
// with the errors of the readers (TypeError, RangeError); the parser fails
// with FormatError. Anything else, and any crash, is a finding. A sick note
// that reads also reads back from its cache form unchanged.

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/records/calendar_entry.h"
#include "app/core/records/company.h"
#include "app/core/records/payslip.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace quorvel::app;

namespace {

void expectReaderErrorsOnly(const std::function<void()> &read) {
    try {
        read();
    } catch (const TypeError &) {
    } catch (const RangeError &) {
    }
}

void checkSickNoteRoundTrip(const QCborMap &map) {
    try {
        const SickNote note = sickNoteFromJson(map);
        const SickNote back = sickNoteFromJson(json::parse(json::write(sickNoteToJson(note))).toMap());
        if (back.id != note.id || back.start != note.start || back.end != note.end ||
            back.status != note.status)
            std::abort();
    } catch (const TypeError &) {
    } catch (const RangeError &) {
    }
}

void readAsRecords(const QCborMap &map) {
    expectReaderErrorsOnly([&] { sickNoteFromJson(map); });
    expectReaderErrorsOnly([&] { vacationRequestFromJson(map); });
    expectReaderErrorsOnly([&] { serviceEntryFromJson(map); });
    expectReaderErrorsOnly([&] { companyFromJson(map); });
    expectReaderErrorsOnly([&] { payslipFromJson(map); });
    expectReaderErrorsOnly([&] { calendarEntryFromJson(map); });
    checkSickNoteRoundTrip(map);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        expectReaderErrorsOnly([&] { parsePayslipDate(it.value()); });
}

void readAsLists(const QCborArray &list) {
    expectReaderErrorsOnly([&] { sickNotesFromJson(list); });
    expectReaderErrorsOnly([&] { vacationRequestsFromJson(list); });
    expectReaderErrorsOnly([&] { serviceEntriesFromJson(list); });
    expectReaderErrorsOnly([&] { companiesFromJson(list); });
    expectReaderErrorsOnly([&] { payslipsFromJson(list); });
    expectReaderErrorsOnly([&] { calendarEntriesFromJson(list); });
    for (const QCborValue &element : list) {
        if (element.isMap())
            readAsRecords(element.toMap());
        else
            expectReaderErrorsOnly([&] { parsePayslipDate(element); });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Local time conversions need a time zone; the tests' one.
    qputenv("TZ", "Europe/Berlin");
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QCborValue value;
    try {
        value = json::parse(bytes);
    } catch (const FormatError &) {
        return 0;
    }
    if (value.isArray())
        readAsLists(value.toArray());
    else if (value.isMap())
        readAsRecords(value.toMap());
    else
        expectReaderErrorsOnly([&] { parsePayslipDate(value); });
    return 0;
}
