/*
 * Makes the product database's users, groups, routes and sync log from the model that the back
 * office and readings steps filled. Build first adds the running account and the demo
 * administrators. For each unit it then adds handhelds and pens, the readers' routes, the syncs
 * that delivered each reading, and other sync sessions. Entries from all units are collected and
 * written at the end in order of start time. It also writes into the model: the devices and
 * administrators, and each reading's Device, SyncDate and Code. It therefore runs after reading
 * values are computed and before readings are written.
 */
#include "LokraAdmin/Tools/lokra-db/DemoDevices.h"

#include "LokraAdmin/Tools/lokra-db/DemoNames.h"
#include "LokraAdmin/Tools/lokra-db/DemoReadings.h"

#include <QMap>

#include <algorithm>

namespace {
// kAllUsers is the group every user joins in addUser; the other two receive only the members
// buildUsers chooses.
constexpr int kAllUsers = -1000001, kOperations = -1000000, kReviewers = -999999;
// A week's readings from one device are split into stReadings entries of at most 20.
constexpr int kMachinesPerUnit = 5, kReadingsPerDelivery = 20;
// Sync types: 0 counters, 1 readings, 2 activate, 3 deactivate, 4 log in, 5 log out,
// 6 next reading date, 7 reading with counter change, 8 single reading, 9 counter readers,
// 10 normal form, 11 counter-change form, 12 form registration, 13 unused.
enum { stCounters = 0, stReadings, stActivate, stDeactivate, stLogIn, stLogOut, stNextDate, stCounterChange,
       stReading, stReaders, stNormalForm, stChangeForm, stFormRegistration, stUnused };

// Lower-cases first, so only the lower-case forms need replacing: "Älvdalen" gives "alvdalen".
// Other non-ASCII letters stay as they are.
QString ascii(QString text) {
    text = text.toLower();
    text.replace(u'å', u'a').replace(u'ä', u'a').replace(u'ö', u'o').replace(u'é', u'e');
    return text;
}
}  // namespace

// The column lists give the order the values in each Add call must follow.
TLokraDemoDevices::TLokraDemoDevices(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& product)
    : mModel(model),
      mRandom(random),
      mUsers(product.Add("ZelUser", {"ZelUserID", "LoginName", "FirstName", "LastName", "Position", "Department",
                                     "HomeNodeCode", "DisableLogin", "PasswordType", "Password", "OrganizationCode",
                                     "Administrator"})),
      mGroups(product.Add("ZelGroup", {"AGroupID", "Name", "OwnerUserID", "AComment"})),
      mGroupUsers(product.Add("ZelGroupUser", {"AGroupID", "AUserID"})),
      mRoutes(product.Add("ZelRoute", {"ZelRouteCode", "OrganizationCode", "DefaultRoute", "Name", "Comment"})),
      mRouteItems(product.Add("ZelRouteItem", {"ZelRouteCode", "RouteItemCode", "SequenceNumber"})),
      mSyncLog(product.Add("SyncLog", {"SyncLogCode", "SyncTypeCode", "StartTime", "UserID", "StopTime",
                                       "CounterReaderOrganizationCode", "Comment"})),
      mSyncLogReadings(product.Add("SyncLogReading", {"SyncLogCode", "ReadingCode"})) {}

void TLokraDemoDevices::Build(const TLokraDemoAccount& account) {
    buildUsers(account);
    std::vector<TSyncEntry> entries;
    for (int unit = 0; unit < mModel.Scale; ++unit) {
        buildUnitDevices(unit);
        buildRoutes(unit);
        buildDeliveries(unit, entries);
        buildOtherSyncs(unit, entries);
    }
    writeSyncLog(entries);
}

void TLokraDemoDevices::addUser(int id, const QString& login, const QString& first, const QString& last,
                                const QString& position, const QString& department, std::optional<int> homeNode,
                                bool disabled, std::optional<int> organization, bool administrator) {
    // No password: the program asks for none (password type NULL).
    mUsers.Add(id, login, first, last, position, department, homeNode, disabled, Null, Null, organization,
               administrator);
    // Every user joins the all-users group, devices included.
    mGroupUsers.Add(kAllUsers, id);
}

void TLokraDemoDevices::buildUsers(const TLokraDemoAccount& account) {
    // The account running the demo logs in straight away: an administrator without password.
    const int self = mNextUser++;
    addUser(self, account.LoginName, account.FirstName, account.LastName, QStringLiteral("Administratör"),
            QString(), std::nullopt, false, std::nullopt, true);
    mModel.Administrators.push_back(self);
    const struct {
        const char* login;
        const char* first;
        const char* last;
        const char* position;
        const char* department;
        bool managed;
        bool disabled;
    } administrators[] = {
        {"karin.holm", "Karin", "Holm", "Driftchef", "Teknisk förvaltning", false, false},
        {"per.ekström", "Per", "Ekström", "Energiingenjör", "Teknisk förvaltning", true, false},
        {"maria.o'connor", "Maria", "O'Connor", "Konsult", "Energiavdelningen", false, false},
        {"bengt.ståhl", "Bengt", "Ståhl", "Driftingenjör", "Slutat", false, true},
    };
    for (const auto& a : administrators) {
        const QString login = QString::fromUtf8(a.login);
        // An administrator whose login matches the running account, in any case, is skipped so the
        // login is not added twice.
        if (login.compare(account.LoginName, Qt::CaseInsensitive) == 0) continue;
        const int id = mNextUser++;
        // The first administrator added becomes the manager, and a later one marked managed
        // becomes the deputy. With an unmatched account, karin.holm is manager and per.ekström
        // deputy, with karin.holm's ID as his home node.
        if (!mManager) mManager = id;
        else if (a.managed) mDeputy = id;
        addUser(id, login, QString::fromUtf8(a.first), QString::fromUtf8(a.last), QString::fromUtf8(a.position),
                QString::fromUtf8(a.department), a.managed ? std::optional<int>(mManager) : std::nullopt, a.disabled,
                std::nullopt, true);
        mModel.Administrators.push_back(id);
    }
    // The deputy falls back to the manager, and the manager to the running account.
    if (!mDeputy) mDeputy = mManager ? mManager : self;
    if (!mManager) mManager = self;
    mGroups.Add(kOperations, "Drift", mManager, "Driftpersonal med rätt att ändra rutter");
    mGroups.Add(kReviewers, "Granskare", mManager, "Granskar och godkänner avläsningar");
    mGroupUsers.Add(kOperations, self);
    mGroupUsers.Add(kOperations, mManager);
    if (mDeputy != mManager) mGroupUsers.Add(kOperations, mDeputy);
    // The last administrator added joins the reviewers: bengt.ståhl, or maria.o'connor when the
    // running account is bengt.ståhl.
    mGroupUsers.Add(kReviewers, mModel.Administrators.back());
}

void TLokraDemoDevices::buildUnitDevices(int unit) {
    const std::vector<TLokraDemoOrganization>& readers = mModel.Readers[unit];
    const TLokraDemoMunicipality& town = LokraDemoNames::Municipality(unit);
    const QString domain = ascii(QString::fromUtf8(town.Name)) + QStringLiteral(".se");
    const char* models[] = {"Zebra TC52", "Honeywell CT60", "Zebra TC21"};
    // Handhelds: two under the manager, one under the deputy, two directly under the root.
    const std::optional<int> homes[kMachinesPerUnit] = {mManager, mManager, mDeputy, std::nullopt, std::nullopt};
    for (int i = 0; i < kMachinesPerUnit; ++i) {
        TLokraDemoDevice device;
        device.UserID = mNextUser++;
        device.Unit = unit;
        // Handhelds are spread over the readers by i * size / 5. With three readers, the five
        // handhelds get readers 0, 0, 1, 1, 2.
        device.ReaderCode = readers[i * int(readers.size()) / kMachinesPerUnit].Code;
        // Unit 0 gives HH-101 to HH-105, unit 1 gives HH-111 to HH-115.
        device.LoginName = QStringLiteral("HH-%1").arg(101 + unit * 10 + i);
        device.Key = device.LoginName;
        const TLokraDemoOrganization* reader = nullptr;
        // Looked up by the code just taken from the same list, so the pointer is set before it is
        // used below.
        for (const TLokraDemoOrganization& r : readers)
            if (r.Code == device.ReaderCode) reader = &r;
        // A machine keeps its company in Position and a mail address in Department.
        addUser(device.UserID, device.LoginName, QStringLiteral("Handdator"), QString::fromUtf8(mRandom.Pick(models)),
                (reader->Name + u' ' + reader->LastName).trimmed(),
                ascii(device.LoginName).remove(u'-') + u'@' + domain, homes[i], false, std::nullopt, false);
        mModel.Devices.push_back(device);
    }
    // A pen for each counter reader: one under the root, the others under the manager.
    for (int i = 0; i < int(readers.size()); ++i) {
        TLokraDemoDevice device;
        device.UserID = mNextUser++;
        device.Unit = unit;
        device.Pen = true;
        device.ReaderCode = readers[i].Code;
        device.LoginName = QStringLiteral("penna-%1").arg(2001 + unit * 10 + i);
        // The key is "AJX-" followed by random digit groups of three, three and two.
        device.Key = QStringLiteral("AJX-") + mRandom.Digits(3) + u'-' + mRandom.Digits(3) + u'-' + mRandom.Digits(2);
        // Only pens carry the reader's organisation code. The first pen of each unit has no home
        // node, the rest sit under the manager.
        addUser(device.UserID, device.LoginName, QStringLiteral("Digital penna"),
                (readers[i].Name + u' ' + readers[i].LastName).trimmed(), QStringLiteral("Avläsare"),
                QStringLiteral("Fältservice"), i == 0 ? std::nullopt : std::optional<int>(mManager), false,
                readers[i].Code, false);
        mModel.Devices.push_back(device);
    }
}

void TLokraDemoDevices::buildRoutes(int unit) {
    const std::vector<TLokraDemoOrganization>& readers = mModel.Readers[unit];
    // Readers take 4, 3, 3 routes in turn by their index. The first reader's last route is left
    // empty and is named "Reservrutt".
    const int routeCounts[] = {4, 3, 3};  // the first reader's last route stays empty
    std::vector<std::vector<int>> routeItems;  // point codes per route
    std::vector<int> routeCodes;
    std::vector<int> firstRouteOf;
    const QStringList& names = LokraDemoNames::RouteNames();
    int nameIndex = unit;
    for (int r = 0; r < int(readers.size()); ++r) {
        std::vector<int> points;
        // Only active points that have counters go on routes.
        for (const TLokraDemoPoint& p : mModel.Points)
            if (p.Unit == unit && p.ReaderCode == readers[r].Code && p.Active && !p.Counters.empty())
                points.push_back(p.Code);
        const int routes = routeCounts[r % 3];
        const int filled = r == 0 ? routes - 1 : routes;
        firstRouteOf.push_back(int(routeCodes.size()));
        for (int i = 0; i < routes; ++i) {
            const int code = mNextRoute++;
            const bool empty = i >= filled;
            // Names come from RouteNames in turn, starting at the unit's index and wrapping round.
            const QString name = empty ? QStringLiteral("Reservrutt") : names[nameIndex++ % names.size()];
            mRoutes.Add(code, readers[r].Code, i == 0, name,
                        i == 0 ? QStringLiteral("Standardrutt") : mRandom.Chance(0.3) ? QStringLiteral("Varannan vecka")
                                                                                      : QString());
            routeCodes.push_back(code);
            std::vector<int> items;
            if (!empty) {
                // A reader's points are cut into even slices over its filled routes: 100 points on
                // 3 routes give 0–33, 33–66 and 66–100.
                const std::size_t from = points.size() * i / filled, to = points.size() * (i + 1) / filled;
                items.assign(points.begin() + from, points.begin() + to);
            }
            routeItems.push_back(items);
        }
    }
    // Five points on two routes of the same reader, three points another reader's counters are
    // read by, and one point Kvarn does not know.
    const int second = firstRouteOf[1], third = firstRouteOf[2];
    for (int i = 0; i < 5 && i < int(routeItems[second].size()); ++i)
        routeItems[second + 1].push_back(routeItems[second][i]);
    for (int i = 0; i < 3 && i < int(routeItems[third].size()); ++i)
        routeItems[1].push_back(routeItems[third][routeItems[third].size() - 1 - i]);
    // An extra point code, appended to the second reader's third route.
    routeItems[second + 2].push_back(8000000 + unit);
    for (std::size_t route = 0; route < routeItems.size(); ++route) {
        int sequence = 0;
        for (int point : routeItems[route]) {
            ++sequence;
            // The first route was renumbered by hand once and keeps its gaps.
            if (route == 0 && (sequence == 5 || sequence == 9 || sequence == 12)) ++sequence;
            mRouteItems.Add(routeCodes[route], point, sequence);
        }
    }
}

void TLokraDemoDevices::buildDeliveries(int unit, std::vector<TSyncEntry>& entries) {
    // Who delivered each reading: a pen for the pen forms, else a handheld of the counter's reader.
    std::vector<int> unitDevices;
    for (int d = 0; d < int(mModel.Devices.size()); ++d)
        if (mModel.Devices[d].Unit == unit) unitDevices.push_back(d);
    QMap<QPair<int, QDate>, std::vector<int>> deliveries;
    for (int i = 0; i < int(mModel.Readings.size()); ++i) {
        TLokraDemoReading& r = mModel.Readings[i];
        if (r.Unit != unit) continue;
        // Readings with status 9 to 12 go to pens, the rest to handhelds. The device must also
        // belong to the reader of the counter's point; a reading without a counter may go to any
        // device of its kind.
        const bool pen = r.Status >= 9 && r.Status <= 12;
        const int reader = r.Counter >= 0 ? mModel.Points[mModel.Counters[r.Counter].Point].ReaderCode : 0;
        std::vector<int> candidates;
        for (int d : unitDevices)
            if (mModel.Devices[d].Pen == pen && (reader == 0 || mModel.Devices[d].ReaderCode == reader))
                candidates.push_back(d);
        // With no candidate, the unit's first device, a handheld, takes the reading.
        r.Device = candidates.empty() ? unitDevices.front() : mRandom.Pick(candidates);
        // A device syncs what it read in a week in one go.
        const QDate date = r.ReadingDate.date();
        // Grouped by device and the Monday of the reading's week: a Thursday (dayOfWeek 4) moves
        // back 3 days.
        deliveries[{r.Device, date.addDays(1 - date.dayOfWeek())}].push_back(i);
    }
    // QMap iterates in order of device index and then week, so the entries come out in the same
    // order for the same seed.
    for (auto it = deliveries.begin(); it != deliveries.end(); ++it) {
        const TLokraDemoDevice& device = mModel.Devices[it.key().first];
        QDateTime latest;
        for (int i : it.value()) latest = std::max(latest, mModel.Readings[i].ReadingDate);
        // Handhelds sync when the round is done; pens when they are docked a day or two later.
        QDateTime start = latest.addSecs(60 * mRandom.Int(10, 90));
        if (device.Pen) {
            // A pen is docked 1 or 2 days later, between 08:00 and 16:59 UTC. If that day is not
            // before Today, the handheld-style start is kept. The random numbers are drawn either
            // way.
            const QDateTime docked(latest.date().addDays(mRandom.Int(1, 2)), QTime(mRandom.Int(8, 16), mRandom.Int(0, 59)),
                                   Qt::UTC);
            if (docked.date() < mModel.Today) start = docked;
        }
        // Each entry starts where the previous one ended, plus a gap of 1 to 20 seconds.
        const auto add = [&](int type, int seconds, const std::vector<int>& readings = {}) {
            TSyncEntry e;
            e.Type = type;
            e.Start = start;
            e.Seconds = seconds;
            e.Device = it.key().first;
            e.Organization = device.ReaderCode;
            e.Readings = readings;
            e.Comment = comment(type, int(readings.size()), device, start);
            entries.push_back(e);
            start = start.addSecs(seconds + mRandom.Int(1, 20));
        };
        if (device.Pen) {
            // One reading with a new counter turns the whole pen session into a counter-change
            // form.
            const bool change = std::any_of(it.value().begin(), it.value().end(),
                                            [&](int i) { return mModel.Readings[i].NewCounter; });
            add(change ? stChangeForm : stNormalForm, mRandom.Int(2, 10));
        } else {
            add(stLogIn, mRandom.Int(1, 4));
        }
        const std::vector<int>& all = it.value();
        // 45 readings give entries of 20, 20 and 5. Each entry lasts 5 + 3n seconds, 65 s for 20
        // readings.
        for (std::size_t from = 0; from < all.size(); from += kReadingsPerDelivery) {
            const std::vector<int> part(all.begin() + from,
                                        all.begin() + std::min(all.size(), from + kReadingsPerDelivery));
            const QDateTime deliveryStart = start;
            add(stReadings, 5 + 3 * int(part.size()), part);
            for (std::size_t k = 0; k < part.size(); ++k)
                mModel.Readings[part[k]].SyncDate = deliveryStart.addSecs(3 + 3 * qint64(k));
        }
        // Pens finish with a form registration; handhelds send counters and log out.
        if (device.Pen) {
            add(stFormRegistration, mRandom.Int(1, 5));
        } else {
            add(stCounters, mRandom.Int(5, 40));
            add(stLogOut, 1);
        }
    }
}

void TLokraDemoDevices::buildOtherSyncs(int unit, std::vector<TSyncEntry>& entries) {
    std::vector<int> unitDevices;
    for (int d = 0; d < int(mModel.Devices.size()); ++d)
        if (mModel.Devices[d].Unit == unit) unitDevices.push_back(d);
    int count = 0;
    // Starts from this unit's delivery entries; the sessions below add entries until
    // kSyncLogPerUnit is reached.
    for (const TSyncEntry& e : entries) count += mModel.Devices[e.Device].Unit == unit;
    // Other syncs fall within 800 days before Today.
    const QDate first = mModel.Today.addDays(-800);
    const auto session = [&](int device, const QDateTime& at, std::initializer_list<int> types) {
        QDateTime start = at;
        for (int type : types) {
            TSyncEntry e;
            e.Type = type;
            e.Start = start;
            // A counters sync lasts up to 60 s, any other type up to 15 s. The random count fills
            // the comment of counters and readings entries.
            e.Seconds = mRandom.Int(1, type == stCounters ? 60 : 15);
            e.Device = device;
            e.Organization = mModel.Devices[device].ReaderCode;
            e.Comment = comment(type, mRandom.Int(5, 60), mModel.Devices[device], start);
            entries.push_back(e);
            start = start.addSecs(e.Seconds + mRandom.Int(1, 30));
            ++count;
        }
    };
    const auto dayAt = [&](const QDate& day) {
        // A random time between 06:00:00 and 17:59:59 UTC.
        return QDateTime(day, QTime(mRandom.Int(6, 17), mRandom.Int(0, 59), mRandom.Int(0, 59)), Qt::UTC);
    };
    // Every device was activated when it came; one handheld was retired and brought back.
    for (int d : unitDevices) session(d, dayAt(first.addDays(mRandom.Int(0, 20))), {stActivate, stReaders});
    // Devices 0 to 4 of a unit are its handhelds, so index 3 is the fourth handheld. It is
    // deactivated on day 300 and activated again on day 330.
    session(unitDevices[3], dayAt(first.addDays(300)), {stDeactivate});
    session(unitDevices[3], dayAt(first.addDays(330)), {stActivate});
    session(unitDevices[0], dayAt(first.addDays(100)), {stUnused});
    // Type -1 lies outside the listed types; comment() returns an empty string for it, as it does
    // for stUnused.
    session(unitDevices[1], dayAt(first.addDays(200)), {-1});
    // An entry whose counter reader Kvarn does not know, and one that never stopped.
    session(unitDevices[2], dayAt(first.addDays(400)), {stLogIn});
    entries.back().Organization = 7000000 + unit;
    session(unitDevices[4], dayAt(first.addDays(450)), {stReadings});
    // A negative duration makes writeSyncLog leave the stop time empty.
    entries.back().Seconds = -1;
    entries.back().Comment = QStringLiteral("Förbindelsen bröts");
    // Whole sessions are added, so the count can pass kSyncLogPerUnit by up to three. If the
    // deliveries already reach it, nothing is added.
    while (count < kSyncLogPerUnit) {
        const int d = mRandom.Pick(unitDevices);
        const QDateTime at = dayAt(first.addDays(mRandom.Int(30, 760)));
        if (mModel.Devices[d].Pen) {
            // A pen makes a normal form 70 % of the time and a counter-change form otherwise.
            mRandom.Chance(0.7) ? session(d, at, {stNormalForm, stFormRegistration})
                                : session(d, at, {stChangeForm, stFormRegistration});
            continue;
        }
        // Ten equal outcomes: cases 0 to 3 each happen 10 % of the time, and the full four-step
        // session 60 %.
        switch (mRandom.Int(0, 9)) {
        case 0: session(d, at, {stLogIn, stNextDate, stLogOut}); break;
        case 1: session(d, at, {stReading}); break;
        case 2: session(d, at, {stCounterChange}); break;
        case 3: session(d, at, {stLogIn, stReaders, stLogOut}); break;
        default: session(d, at, {stLogIn, stReadings, stCounters, stLogOut}); break;
        }
    }
}

QString TLokraDemoDevices::comment(int type, int count, const TLokraDemoDevice& device, const QDateTime& start) {
    switch (type) {
    case stCounters: return QStringLiteral("Skickade räkneverk: %1").arg(count);
    case stReadings: return QStringLiteral("Mottagna avläsningar: %1").arg(count);
    case stActivate: return QStringLiteral("%1 aktiverad").arg(device.LoginName);
    case stDeactivate: return QStringLiteral("%1 avaktiverad").arg(device.LoginName);
    case stLogIn: return QStringLiteral("Inloggning från %1, version 2.3.1").arg(device.LoginName);
    case stNextDate:
        return QStringLiteral("Nästa avläsning %1").arg(start.date().addDays(30).toString(Qt::ISODate));
    case stCounterChange: return QStringLiteral("Mätarbyte registrerat");
    // Only this type draws a random number here; 10 % of single readings report an error text.
    case stReading: return mRandom.Chance(0.1) ? QStringLiteral("Fel: räkneverket finns inte i Kvarn")
                                               : QStringLiteral("1 avläsning mottagen");
    case stReaders: return QStringLiteral("Avläsare uppdaterade");
    case stNormalForm: return QStringLiteral("Normal blankett från %1").arg(device.Key);
    case stChangeForm: return QStringLiteral("Mätarbytesblankett från %1").arg(device.Key);
    case stFormRegistration: return QStringLiteral("Blankett registrerad");
    default: return QString();
    }
}

void TLokraDemoDevices::writeSyncLog(std::vector<TSyncEntry>& entries) {
    // Stable, so entries with the same start keep the order they were made in: unit by unit,
    // deliveries before other syncs.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TSyncEntry& a, const TSyncEntry& b) { return a.Start < b.Start; });
    // Readings are numbered as they arrived.
    std::vector<int> order(mModel.Readings.size());
    for (int i = 0; i < int(order.size()); ++i) order[i] = i;
    // Reading codes follow sync time from 1 upward, and readings with equal SyncDate keep their
    // model order. This must happen before the loop below, which writes the new codes into
    // SyncLogReading.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return mModel.Readings[a].SyncDate < mModel.Readings[b].SyncDate;
    });
    for (int i = 0; i < int(order.size()); ++i) mModel.Readings[order[i]].Code = i + 1;
    int code = 0;
    for (const TSyncEntry& e : entries) {
        // A sync log code is the entry's 1-based position after sorting.
        ++code;
        const TLokraDemoDevice& device = mModel.Devices[e.Device];
        mSyncLog.Add(code, e.Type, e.Start, device.UserID, e.Seconds < 0 ? QDateTime() : e.Start.addSecs(e.Seconds),
                     e.Organization, e.Comment);
        for (int reading : e.Readings) mSyncLogReadings.Add(code, mModel.Readings[reading].Code);
    }
}
