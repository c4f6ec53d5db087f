/*
 * Generates deterministic JSON arrays of synthetic service entries and accounts for benchmarks,
 * writing the bytes by hand instead of through a JSON library. Each generator seeds a Random,
 * draws a fixed pool of quoted ids from it, then appends one object per element, picking values
 * from the constant tables. Every value comes from that one sequential stream, so one seed always
 * gives the same bytes, and adding, removing or reordering any draw changes all later output.
 */
#include "bench/datagen/datasets.h"

#include <QList>

#include <array>

namespace quorvel::datagen {

namespace {

constexpr qint64 kFirstCreated = 1704067200000; // 2024-01-01T00:00:00Z
// Offsets drawn below this span land in the 366 days after kFirstCreated, each under
// 31,622,400,000 ms.
constexpr qint64 kYearMs = 366LL * 24 * 3600 * 1000;

const std::array<const char *, 40> kTypes = {
    "ROUTER_FRITZBOX_7590",  "ROUTER_FRITZBOX_7530", "ROUTER_SPEEDPORT_SMART4", "ROUTER_SPEEDPORT_PRO",
    "REPEATER_FRITZ_1200",   "REPEATER_SPEEDHOME",   "MESH_SPEEDHOME_WIFI",     "TV_MEDIA_RECEIVER_601",
    "TV_MEDIA_RECEIVER_401", "TV_STICK_MAGENTA",     "PHONE_SINUS_PA207",       "PHONE_FRITZ_C6",
    "ONT_GLASFASER_MODEM2",  "ONT_GLASFASER_MODEM",  "SWITCH_NETGEAR_GS108",    "POWERLINE_DEVOLO_1200",
    "SMART_HOME_BASE",       "SMART_HOME_PLUG",      "CAMERA_INDOOR",           "CAMERA_OUTDOOR",
    "SERVICE_INSTALLATION",  "SERVICE_WLAN_CHECK",   "SERVICE_CABLING",         "SERVICE_TV_SETUP",
    "SERVICE_PHONE_SETUP",   "SERVICE_HOME_NETWORK", "SERVICE_SMART_HOME",      "SERVICE_MESH_SETUP",
    "SERVICE_REPAIR",        "SERVICE_PICKUP",       "SERVICE_CONSULTING",      "SERVICE_MEASUREMENT",
    "SERVICE_SOCKET",        "SERVICE_WALL_MOUNT",   "SERVICE_DATA_TRANSFER",   "SERVICE_PRINTER",
    "SERVICE_LAPTOP",        "SERVICE_TABLET",       "SERVICE_EXPRESS",         "SERVICE_OTHER",
};
const std::array<const char *, 3> kStates = {"PENDING", "APPROVED", "REJECTED"};
const std::array<const char *, 8> kNotes = {
    "Kunde nicht angetroffen, zweiter Termin vereinbart",
    "Router im Flur montiert",
    "Kabel durch die Wand geführt",
    "Repeater im Obergeschoss",
    "Altgerät mitgenommen",
    "Glasfaser-Modem getauscht, Störung behoben",
    "Kunde wünscht Rückruf",
    "TV-Receiver eingerichtet",
};
const std::array<const char *, 12> kFirstNames = {"Anna", "Jonas",  "Lea",   "Lukas", "Mia",   "Paul",
                                                  "Emma", "Jürgen", "Sofia", "Felix", "Hanna", "Özlem"};
const std::array<const char *, 12> kLastNames = {"Müller", "Schmidt",  "Schneider", "Fischer",
                                                 "Weber",  "Meyer",    "Wagner",    "Becker",
                                                 "Schulz", "Hoffmann", "Koch",      "Richter"};
const std::array<const char *, 6> kScopes = {"TECHNICIAN", "DESKTOP",        "SUB_VIEW",
                                             "SUB_MANAGE", "ACCOUNT_MANAGE", "COMPANY_ADMIN"};

const char kHex[] = "0123456789abcdef";

// Dashes before digits 8, 12, 16 and 20 give the 8-4-4-4-12 layout: 36 characters between the
// quotes, each digit one below(16) draw.
void appendUuid(QByteArray &out, Random &random) {
    out += '"';
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            out += '-';
        out += kHex[random.below(16)];
    }
    out += '"';
}

// The quotes are kept, so pooled ids can be appended straight into the output as JSON strings.
QByteArray uuid(Random &random) {
    QByteArray out;
    appendUuid(out, random);
    return out;
}

void appendDigits(QByteArray &out, Random &random, int count) {
    for (int i = 0; i < count; ++i)
        out += char('0' + random.below(10));
}

void appendText(QByteArray &out, const char *text) {
    out += '"';
    out += text;
    out += '"';
}

} // namespace

// Each call advances m_state by a fixed increment before mixing, so the result depends only on the
// seed and the number of earlier calls.
quint64 Random::next() {
    quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The 300 technician ids are drawn before any entry, and entries are drawn in order, so the first
// n entries for a seed are the same whatever the count.
QByteArray serviceEntriesJson(int count, quint64 seed) {
    Random random(seed);
    QList<QByteArray> technicians;
    for (int i = 0; i < 300; ++i)
        technicians.append(uuid(random));

    QByteArray out;
    // The qsizetype cast keeps count times 260 from overflowing int for large counts; 260 is only
    // a size estimate.
    out.reserve(qsizetype(count) * 260);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        const char *type = kTypes[random.below(kTypes.size())];
        // Types with this prefix get an empty serial below.
        const bool service = qstrncmp(type, "SERVICE_", 8) == 0;
        out += "{\"id\":";
        appendUuid(out, random);
        out += ",\"taskId\":\"";
        // The other 20% take the form ddd-ddddddd/dd.
        if (random.chance(80)) {
            appendDigits(out, random, 12);
        } else {
            appendDigits(out, random, 3);
            out += '-';
            appendDigits(out, random, 7);
            out += '/';
            appendDigits(out, random, 2);
        }
        out += "\",\"type\":";
        appendText(out, type);
        out += ",\"serial\":\"";
        if (!service) {
            out += "SN";
            for (int c = 0; c < 12; ++c)
                out += "0123456789ABCDEFGHJKLMNPRSTUVWXYZ"[random.below(33)];
        }
        out += "\",\"note\":";
        // Null takes 10%; the 60% applies only to the rest, so about 54% of notes are empty and
        // 36% carry text.
        if (random.chance(10))
            out += "null";
        else if (random.chance(60))
            out += "\"\"";
        else
            appendText(out, kNotes[random.below(kNotes.size())]);
        out += ",\"express\":";
        out += random.chance(15) ? "true" : "false";
        out += ",\"accountId\":";
        out += technicians.at(int(random.below(technicians.size())));
        out += ",\"created\":";
        out += QByteArray::number(kFirstCreated + qint64(random.below(kYearMs)));
        out += ",\"status\":";
        appendText(out, kStates[random.below(kStates.size())]);
        // Cents run from 500 to 4999. Forms 0–5 write a number (1205 gives 12.05), 6–7 a comma
        // text ("12,05", two digits kept by rightJustified), 8 a null provision with whole-euro
        // payout 12, and 9 omits both keys.
        const quint64 cents = 500 + random.below(4500);
        const quint64 form = random.below(10);
        if (form < 6) {
            out += ",\"provision\":" + QByteArray::number(double(cents) / 100.0);
        } else if (form < 8) {
            out += ",\"provision\":\"" + QByteArray::number(cents / 100) + ',' +
                   QByteArray::number(cents % 100).rightJustified(2, '0') + '"';
        } else if (form < 9) {
            out += ",\"provision\":null,\"payout\":" + QByteArray::number(cents / 100);
        }
        out += '}';
    }
    out += ']';
    return out;
}

// The 12 company ids are drawn first, as in serviceEntriesJson.
QByteArray accountsJson(int count, quint64 seed) {
    Random random(seed);
    QList<QByteArray> companies;
    for (int i = 0; i < 12; ++i)
        companies.append(uuid(random));

    QByteArray out;
    out.reserve(qsizetype(count) * 420);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        const char *first = kFirstNames[random.below(kFirstNames.size())];
        const char *last = kLastNames[random.below(kLastNames.size())];
        out += "{\"id\":";
        appendUuid(out, random);
        out += ",\"companyId\":";
        // The chance draw comes first; when it yields null, no company index is drawn.
        out += random.chance(95) ? companies.at(int(random.below(companies.size()))) : QByteArray("null");
        out += ",\"firstname\":";
        appendText(out, first);
        out += ",\"lastname\":";
        appendText(out, last);
        // Appending the index i keeps each address unique within one list even when a name pair
        // repeats.
        out += ",\"email\":{\"email\":\"" + QByteArray(first).toLower() + '.' + QByteArray(last).toLower() +
               QByteArray::number(i) +
               "@example.com\",\"verified\":" + (random.chance(90) ? "true" : "false") + '}';
        out += ",\"scopes\":[\"TECHNICIAN\"";
        // Zero to two extra scopes come from indexes 1 to 5, so TECHNICIAN never appears twice,
        // though the extra scopes may repeat each other.
        const quint64 extra = random.below(3);
        for (quint64 s = 0; s < extra; ++s) {
            out += ',';
            appendText(out, kScopes[1 + random.below(kScopes.size() - 1)]);
        }
        // Created lies up to three 366-day spans before kFirstCreated, not after it.
        out += "],\"created\":" + QByteArray::number(kFirstCreated - qint64(random.below(3 * kYearMs)));
        out += ",\"holidayDays\":" + QByteArray::number(24 + int(random.below(7)));
        out += ",\"bae\":";
        // Both branches draw 4 to 9; the 30% branch appends ".5", giving values such as 7.5.
        out += random.chance(70) ? QByteArray::number(4 + int(random.below(6)))
                                 : QByteArray::number(4 + int(random.below(6))) + ".5";
        // The chance draw comes first, and only the 15% branch draws again, for a value from 1 to
        // 127.
        out += ",\"workingDays\":" + QByteArray::number(random.chance(85) ? 31 : 1 + int(random.below(127)));
        out += ",\"onboard\":";
        out += random.chance(30) ? QByteArray::number(kFirstCreated + qint64(random.below(kYearMs))) : "null";
        out += '}';
    }
    out += ']';
    return out;
}

} // namespace quorvel::datagen
