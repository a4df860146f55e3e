// The three-way merge; see merge.h.
#include "sync/merge.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/date_format.h"
#include "core/fingerprint.h"
#include "core/text_field.h"
#include "sync/sync_identity.h"

namespace kestal {
namespace {

constexpr std::string_view kItemSuffix = ".ics";

// An item starts with its key and fingerprint, taken from the state or from the file. The
// optionals are filled when bytesOf(), uidOf() or mapped() need them, so a file with a known stamp
// may not be opened at all.
struct FolderItem {
    const FolderEntry* entry = nullptr;
    std::string key;
    uint64_t fingerprint = 0;
    std::optional<std::string> bytes;  // read when needed
    std::optional<std::string> uid;    // known once read
    std::optional<MappedItem> mapped;  // known once mapped
};

// One event as the three sides see it.
struct Identity {
    std::string key;
    int record = -1;                   // slot in the table
    int item = -1;                     // index into the folder's items
    const SyncEntry* entry = nullptr;  // the state's
    // Set by matchByContent() and read by bothWithoutState(), which then skips its own comparison:
    // records that match after a trip through the file format can still differ before it.
    bool matchedByContent = false;
    bool untouchable = false;  // its item is known but cannot be read now: both sides are left alone
};

// One run of the merge, with the three sides joined by key in m_ids. The steps up to
// giveFreshKeys() settle which record, item and state entry belong together; decide() then
// collects the folder changes, the report and the new state, and applyToTable() makes the queued
// deletions and additions. An object serves for one run(), which moves its outcome out.
class Merge {
public:
    explicit Merge(SyncInput& input) : m_in(input) {}

    SyncOutcome run() {
        indexState();
        if (!readFolder()) {
            return std::move(m_out);
        }
        keyRecords();
        // This stands before the next two steps because they write keys into records; a refusal
        // has to leave the table as it was.
        if (refuseMassDeletion()) {
            m_out.refused = true;
            return std::move(m_out);
        }
        matchByContent();
        giveFreshKeys();
        // The slots that certain deletions will free count as room. With 3 free slots and 2 such
        // deletions, 5 events can be added.
        m_room = kMaxEvents - m_in.table.eventCount + countCertainDeletions();
        // id refers into m_ids, so nothing under decide() may call identity(), which can grow the
        // vector and leave the reference dangling.
        for (Identity& id : m_ids) {
            decide(id);
        }
        // Slots are neither removed nor added before all identities are decided, because id.record
        // and m_deletions hold slot numbers.
        applyToTable();
        return std::move(m_out);
    }

private:
    // --- the three sides ---

    void indexState() {
        for (const SyncEntry& e : m_in.state.entries) {
            m_stateByKey.emplace(e.key, &e);
            m_stateByHref.emplace(e.href, &e);
        }
    }

    // Finds the identity of a key or makes one with its state entry attached. The reference holds
    // until a call adds another key. A state entry whose event is gone on both sides gets no
    // identity and so drops out of the new state.
    Identity& identity(const std::string& key) {
        const auto [it, added] = m_idByKey.emplace(key, m_ids.size());
        if (added) {
            m_ids.push_back(Identity{key});
            if (const auto s = m_stateByKey.find(key); s != m_stateByKey.end()) {
                m_ids.back().entry = s->second;
            }
        }
        return m_ids[it->second];
    }

    bool readFolder() {
        m_items.reserve(m_in.folder.size());
        // The names are collected first, those of items that cannot be carried included, so that
        // freeHref() does not pick one already in the folder.
        for (const FolderEntry& entry : m_in.folder) {
            m_hrefs.insert(entry.href);
        }
        for (const FolderEntry& entry : m_in.folder) {
            FolderItem item;
            item.entry = &entry;
            const auto known = m_stateByHref.find(entry.href);
            // An equal stamp stands for unchanged bytes: key and fingerprint come from the state
            // and the file is not read. Otherwise the file's own UID decides the key, so a file
            // whose UID changed joins another identity.
            if (known != m_stateByHref.end() && known->second->stamp == entry.stamp) {
                item.key = known->second->key;
                item.fingerprint = known->second->fileFingerprint;
            } else {
                std::string error;
                item.bytes = m_in.read(entry.href, error);
                if (item.bytes) {
                    item.fingerprint = fingerprint(*item.bytes);
                    item.uid = itemUid(*item.bytes);
                }
                if (!item.uid) {
                    problem(item.bytes ? "cannot carry " + entry.href +
                                             ": it holds no single event with a UID; it stays in the folder"
                                       : "cannot read " + entry.href + ": " + error + "; it stays in the folder");
                    // An item of the last sync that cannot be read now was not deleted: its
                    // event stays as it is on both sides.
                    if (known != m_stateByHref.end()) {
                        identity(known->second->key).untouchable = true;
                    }
                    continue;
                }
                item.key = syncKeyOfUid(*item.uid);
            }
            Identity& id = identity(item.key);
            // Of two files with one UID, the earlier in the listing is the item; the later is
            // reported and takes no further part.
            if (id.item >= 0) {
                problem("cannot carry " + entry.href + ": it has the UID of " + m_items[size_t(id.item)].entry->href +
                        "; it stays in the folder");
                continue;
            }
            id.item = static_cast<int>(m_items.size());
            m_items.push_back(std::move(item));
        }
        return true;
    }

    // Each record's key; a key that two records hold (a duplicated event) stays with the one
    // the state knows unchanged, else with the first, and the other gets a fresh key.
    void keyRecords() {
        for (int i = 0; i < m_in.table.eventCount; ++i) {
            const EventRecord& r = slot(i);
            const std::optional<std::string> key = syncKeyOf(r);
            if (!key) {
                m_fresh.push_back(i);
                continue;
            }
            Identity& id = identity(*key);
            if (id.record < 0) {
                id.record = i;
                continue;
            }
            // Say slots 3 and 7 share a key, 3 was edited and 7 still has the state's fingerprint:
            // 7 keeps the key and 3 goes to m_fresh. If both match the state, or neither does, 3
            // keeps it.
            const bool laterIsKnown = id.entry && !id.entry->passed &&
                                      recordFingerprint(r) == id.entry->recordFingerprint &&
                                      recordFingerprint(slot(id.record)) != id.entry->recordFingerprint;
            if (laterIsKnown) {
                m_fresh.push_back(id.record);
                id.record = i;
            } else {
                m_fresh.push_back(i);
            }
        }
    }

    // Passed entries are not counted, since their events have no record here. With 8 tracked
    // events, all in the database and none in the folder, the sync stops; a single one in the
    // folder lets it go on. When one event is tracked, its absence from one side is enough to
    // stop.
    bool refuseMassDeletion() {
        if (m_in.forceDelete) {
            return false;
        }
        int tracked = 0;
        int inFolder = 0;
        int inDatabase = 0;
        for (const Identity& id : m_ids) {
            if (id.entry && !id.entry->passed) {
                ++tracked;
                inFolder += id.item >= 0 ? 1 : 0;
                inDatabase += id.record >= 0 ? 1 : 0;
            }
        }
        if (tracked == 0 || (inFolder > 0 && inDatabase > 0)) {
            return false;
        }
        const std::string emptied = inFolder == 0 ? "the folder" : "the database";
        problem("refused: " + emptied + " holds none of the " + std::to_string(tracked) +
                " events of the last sync, and the sync would delete them all on the other side; nothing was "
                "changed (--force-delete deletes them)");
        return true;
    }

    // Without a state for them, a record and an item that are the same event are one, so that a
    // lost state doubles nothing.
    void matchByContent() {
        // Candidates are items with neither record nor entry, set against records that have a key
        // but no item or entry, and records still waiting for a key. Where an entry exists it is
        // left to decide(), as the state then tells which side changed.
        std::vector<Identity*> items;
        for (Identity& id : m_ids) {
            if (id.item >= 0 && id.record < 0 && !id.entry) {
                items.push_back(&id);
            }
        }
        if (items.empty()) {
            return;
        }
        std::vector<int> records(m_fresh);
        std::vector<Identity*> keyed;
        for (Identity& id : m_ids) {
            if (id.record >= 0 && id.item < 0 && !id.entry) {
                keyed.push_back(&id);
            }
        }
        std::vector<bool> taken(items.size(), false);
        const auto findItem = [&](const EventRecord& r) -> int {
            // The record goes through the file format and back before it is compared, so that what
            // the format cannot carry does not count as a difference. The UID "match" just fills
            // the place.
            const std::optional<std::string> text = m_in.mapping.itemText(r, "match");
            if (!text) {
                return -1;
            }
            const MappedItem canonical = m_in.mapping.eventOf(*text);
            if (canonical.kind != MappedItem::Kind::Event) {
                return -1;
            }
            for (size_t k = 0; k < items.size(); ++k) {
                const MappedItem& m = mapped(*items[k]);
                if (!taken[k] && m.kind == MappedItem::Kind::Event && sameEvent(m.record, canonical.record)) {
                    // An item pairs with one record: the second of two equal records finds it
                    // taken and is left to become an event of its own.
                    taken[k] = true;
                    return static_cast<int>(k);
                }
            }
            return -1;
        };
        for (Identity* id : keyed) {
            const int k = findItem(slot(id->record));
            if (k >= 0) {
                items[size_t(k)]->record = id->record;
                items[size_t(k)]->matchedByContent = true;
                setSyncKey(slot(id->record), items[size_t(k)]->key);
                // This identity now has no record, item or entry, and decide() does nothing for
                // it.
                id->record = -1;
                m_out.databaseChanged = true;
            }
        }
        std::vector<int> stillFresh;
        for (const int i : records) {
            const int k = findItem(slot(i));
            if (k >= 0) {
                items[size_t(k)]->record = i;
                items[size_t(k)]->matchedByContent = true;
                setSyncKey(slot(i), items[size_t(k)]->key);
                m_out.databaseChanged = true;
            } else {
                stillFresh.push_back(i);
            }
        }
        m_fresh = std::move(stillFresh);
    }

    void giveFreshKeys() {
        // keyRecords() can push a lower slot after a higher one; sorted, the new keys are handed
        // out in table order.
        std::sort(m_fresh.begin(), m_fresh.end());
        for (const int i : m_fresh) {
            std::string key = m_in.newKey();
            setSyncKey(slot(i), key);
            identity(key).record = i;
            m_out.databaseChanged = true;
        }
    }

    // The deletions that need no look at an item: events deleted in the folder, unchanged here.
    int countCertainDeletions() const {
        // The same conditions make decide() queue a deletion. Keep the two in step: a slot counted
        // here but not freed would let the additions run past the table's limit.
        int n = 0;
        for (const Identity& id : m_ids) {
            n += !id.untouchable && id.entry && !id.entry->passed && id.record >= 0 && id.item < 0 && !recordChanged(id)
                     ? 1
                     : 0;
        }
        return n;
    }

    // --- the decisions ---

    bool recordChanged(const Identity& id) const {
        return recordFingerprint(m_in.table.slots[size_t(id.record)]) != id.entry->recordFingerprint;
    }
    bool itemChanged(const Identity& id) const {
        return m_items[size_t(id.item)].fingerprint != id.entry->fileFingerprint;
    }

    // Settles one identity. What gets no entry in m_out.state.entries is unknown to the next sync.
    // Additions and deletions in the table are queued, while updateRecord() writes into its slot
    // directly.
    void decide(Identity& id) {
        if (id.untouchable) {
            keepOldEntry(id);
            return;
        }
        const bool hasRecord = id.record >= 0;
        const bool hasItem = id.item >= 0;
        const SyncEntry* entry = id.entry;
        if (entry && entry->passed && hasRecord) {
            entry = nullptr;  // an event that was over came back (a database from a backup)
        }
        if (!entry) {
            if (hasRecord && hasItem) {
                bothWithoutState(id);
            } else if (hasRecord) {
                writeRecord(id, "new here, written to the folder: ");
            } else if (hasItem) {
                takeItem(id, "new in the folder, added here: ");
            }
            return;
        }
        if (entry->passed) {
            if (!hasItem) {
                return;  // gone from the folder too: the entry goes
            }
            // An item that was over stays marked as passed while its bytes are the same. Once they
            // differ it may have a later date, so it is tried like a new one.
            if (!itemChanged(id)) {
                keepEntry(id);
            } else {
                takeItem(id, "changed in the folder, added here: ");
            }
            return;
        }
        if (hasRecord && hasItem) {
            const bool r = recordChanged(id);
            const bool f = itemChanged(id);
            if (!r && !f) {
                keepEntry(id);
            } else if (r && !f) {
                writeRecord(id, "changed here, changed in the folder: ");
            } else if (!r && f) {
                updateRecord(id);
            } else {
                bothChanged(id);
            }
        } else if (hasRecord) {
            if (!recordChanged(id)) {
                m_deletions.push_back(id.record);
                report("deleted in the folder, deleted here: ", slot(id.record));
            } else {
                writeRecord(id, "changed here after it was deleted in the folder, written back: ");
            }
        } else if (hasItem) {
            const FolderItem& item = m_items[size_t(id.item)];
            if (!itemChanged(id)) {
                // The record may be missing because it expired and was removed, not because the
                // user deleted it. An item that is over therefore stays in the folder and is
                // remembered as passed.
                if (mapped(id).kind == MappedItem::Kind::Passed) {
                    keepPassed(id);
                    return;
                }
                // The new state gets no entry for this item. The old one travels along as
                // onFailure, so a removal that fails is tried again by the next sync.
                m_out.changes.push_back({item.entry->href, std::nullopt, id.key, *id.entry});
                m_out.report.push_back("deleted here, deleted in the folder: " + item.entry->href);
            } else {
                takeItem(id, "changed in the folder after it was deleted here, added back: ");
            }
        }
    }

    // No entry tells which side is older, so equal events are joined under a new entry and
    // anything else is handled as a conflict.
    void bothWithoutState(Identity& id) {
        const MappedItem& m = mapped(id);
        if (m.kind == MappedItem::Kind::Event && (id.matchedByContent || sameEvent(m.record, slot(id.record)))) {
            const FolderItem& item = m_items[size_t(id.item)];
            m_out.state.entries.push_back({id.key, item.entry->href, false, recordFingerprint(slot(id.record)),
                                           item.fingerprint, item.entry->stamp});
            return;
        }
        bothChanged(id);
    }

    void bothChanged(Identity& id) {
        const MappedItem& m = mapped(id);
        const FolderItem& item = m_items[size_t(id.item)];
        if (m.kind == MappedItem::Kind::Event && sameEvent(m.record, slot(id.record))) {
            m_out.state.entries.push_back({id.key, item.entry->href, false, recordFingerprint(slot(id.record)),
                                           item.fingerprint, item.entry->stamp});
            return;
        }
        if (m.kind != MappedItem::Kind::Event) {
            problem("changed on both sides: " + line(slot(id.record)) + "; the folder's version (" + item.entry->href +
                    ") cannot be held here (" + reasonOf(m) + "); both are left as they are");
            keepOldEntry(id);
            return;
        }
        // The ways to give up all come before m_room, m_appends and the folder changes are
        // touched, so a conflict is resolved whole or leaves both versions alone. An old entry is
        // kept as it was, and the next sync finds the conflict again.
        if (m_room <= 0) {
            problem("changed on both sides: " + line(slot(id.record)) +
                    "; no room for the folder's version (the "
                    "database holds " +
                    std::to_string(kMaxEvents) + " events); both are left as they are");
            keepOldEntry(id);
            return;
        }
        // uidOf() rather than id.key, because the file keeps the UID it came with and the key is
        // derived from that.
        const std::optional<std::string> ours = m_in.mapping.itemText(slot(id.record), uidOf(id));
        if (!ours) {
            problem("changed on both sides: " + line(slot(id.record)) +
                    " never occurs, so the folder cannot hold it; both are left as they are");
            keepOldEntry(id);
            return;
        }
        // The folder's version becomes an event of its own, here and in the folder.
        EventRecord copy = m.record;
        const std::string key = m_in.newKey();
        setSyncKey(copy, key);
        const std::optional<std::string> theirs = m_in.mapping.itemText(copy, key);
        if (!theirs) {
            problem("changed on both sides: " + line(slot(id.record)) +
                    "; the folder's version never occurs here; "
                    "both are left as they are");
            keepOldEntry(id);
            return;
        }
        --m_room;
        m_appends.push_back(copy);
        m_out.databaseChanged = true;
        // For an event k in k.ics, edited on both sides, k.ics gets the record's version and a new
        // file under the new key gets the folder's. The record keeps its slot and key, and the
        // table gains one event.
        change(id.key, item.entry->href, *ours, recordFingerprint(slot(id.record)), &item);
        change(key, freeHref(key), *theirs, recordFingerprint(copy));
        ++m_out.conflicts;
        m_out.report.push_back("changed on both sides: " + line(slot(id.record)) +
                               "; the database keeps its version, and the folder's is kept beside it: " + line(copy));
    }

    // The record goes to the folder, over its item or as a new one.
    void writeRecord(const Identity& id, std::string_view what) {
        const EventRecord& r = slot(id.record);
        const std::optional<std::string> text = m_in.mapping.itemText(r, uidOf(id));
        if (!text) {
            problem("cannot carry " + line(r) + ": it never occurs, so the folder cannot hold it");
            if (id.item >= 0) {
                keepOldEntry(id);
            }
            return;
        }
        const FolderItem* over = id.item >= 0 ? &m_items[size_t(id.item)] : nullptr;
        // An existing item is overwritten under its own name. Without one, the name from the last
        // sync is used again unless a file in the folder has it now; failing that, freeHref()
        // makes a name.
        const std::string href = over       ? over->entry->href
                                 : id.entry ? (m_hrefs.contains(id.entry->href) ? freeHref(id.key) : id.entry->href)
                                            : freeHref(id.key);
        change(id.key, href, *text, recordFingerprint(r), over);
        report(what, r);
    }

    // The item comes into the database as a new event.
    void takeItem(Identity& id, std::string_view what) {
        const MappedItem& m = mapped(id);
        const FolderItem& item = m_items[size_t(id.item)];
        if (m.kind == MappedItem::Kind::Passed) {
            keepPassed(id);
            return;
        }
        if (m.kind == MappedItem::Kind::Unmappable) {
            problem("cannot carry " + item.entry->href + " (" + m.summary + "): " + m.reason +
                    "; it stays in the folder");
            // The old entry still has the old stamp and fingerprint, so the item counts as changed
            // and is tried again at the next sync; an item without an entry is met as new again.
            keepOldEntry(id);
            return;
        }
        if (m_room <= 0) {
            problem("no room for " + item.entry->href + " (" + m.summary + "): the database holds " +
                    std::to_string(kMaxEvents) + " events; it stays in the folder");
            keepOldEntry(id);
            return;
        }
        --m_room;
        EventRecord r = m.record;
        setSyncKey(r, id.key);
        m_appends.push_back(r);
        m_out.databaseChanged = true;
        m_out.state.entries.push_back(
            {id.key, item.entry->href, false, recordFingerprint(r), item.fingerprint, item.entry->stamp});
        report(what, r);
    }

    // The item changed, the record did not: the record takes the item's event.
    void updateRecord(Identity& id) {
        const MappedItem& m = mapped(id);
        const FolderItem& item = m_items[size_t(id.item)];
        if (m.kind == MappedItem::Kind::Unmappable) {
            problem("cannot carry the change of " + item.entry->href + " (" + m.summary + "): " + m.reason +
                    "; the database keeps its version of " + line(slot(id.record)));
            keepOldEntry(id);
            return;
        }
        if (m.kind == MappedItem::Kind::Passed) {
            m_deletions.push_back(id.record);
            report("changed in the folder to a day that is over, deleted here: ", slot(id.record));
            keepPassed(id);
            return;
        }
        EventRecord r = m.record;
        setSyncKey(r, id.key);
        copyEventRecord(slot(id.record), r);
        m_out.databaseChanged = true;
        m_out.state.entries.push_back(
            {id.key, item.entry->href, false, recordFingerprint(slot(id.record)), item.fingerprint, item.entry->stamp});
        report("changed in the folder, changed here: ", slot(id.record));
    }

    // --- small parts ---

    const MappedItem& mapped(Identity& id) { return mapped(m_items[size_t(id.item)]); }
    // The result is kept in the item, so asking again costs no second read or parse. A file that
    // cannot be read shows up as Unmappable, with that as its reason.
    const MappedItem& mapped(FolderItem& item) {
        if (!item.mapped) {
            const std::string* bytes = bytesOf(item);
            if (!bytes) {
                item.mapped = MappedItem{MappedItem::Kind::Unmappable, {}, item.entry->href, "it cannot be read"};
            } else {
                item.mapped = m_in.mapping.eventOf(*bytes);
            }
        }
        return *item.mapped;
    }

    const std::string* bytesOf(FolderItem& item) {
        if (!item.bytes) {
            std::string error;
            item.bytes = m_in.read(item.entry->href, error);
            if (!item.bytes) {
                return nullptr;
            }
        }
        return &*item.bytes;
    }

    // The UID the item of this event has or will have.
    std::string uidOf(const Identity& id) {
        if (id.item < 0) {
            return id.key;
        }
        FolderItem& item = m_items[size_t(id.item)];
        // An item recognised by its stamp has not been read, so its UID is fetched from the file
        // now. The key stands in when that fails.
        if (!item.uid) {
            const std::string* bytes = bytesOf(item);
            item.uid = bytes ? itemUid(*bytes) : std::nullopt;
        }
        return item.uid ? *item.uid : id.key;
    }

    // "KEY.ics", or a name made from the key's fingerprint for a key that is no safe file name
    // (a UID from elsewhere may hold a slash).
    std::string freeHref(const std::string& key) {
        // A leading dot is ruled out below as well, because the listing skips such names. The key
        // a/b gives kestal- and the hex digits of its fingerprint. If abc.ics is taken, abc-1.ics
        // is tried, then abc-2.ics. The key must not be empty, as its first character is read.
        const bool safe = std::all_of(key.begin(), key.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                   c == '.' || c == '@';
        });
        const std::string name = safe && key.front() != '.' ? key : "kestal-" + fingerprintHex(fingerprint(key));
        std::string href = name + std::string(kItemSuffix);
        for (int n = 1; m_hrefs.contains(href); ++n) {
            href = name + "-" + std::to_string(n) + std::string(kItemSuffix);
        }
        m_hrefs.insert(href);
        return href;
    }

    // `over`: the item the bytes replace. Should the write fail, the entry says the record
    // changed and the item did not, so that the next sync writes the record again.
    void change(const std::string& key, const std::string& href, const std::string& bytes, uint64_t record,
                const FolderItem* over = nullptr) {
        std::optional<SyncEntry> onFailure;
        if (over) {
            onFailure = SyncEntry{key, href, false, 0, over->fingerprint, over->entry->stamp};
        }
        m_out.changes.push_back({href, bytes, key, onFailure});
        // The stamp stays empty until applyFolderChanges() has written the file; it finds this
        // entry by the key.
        m_out.state.entries.push_back({key, href, false, record, fingerprint(bytes), {}});
    }

    // The stamp is renewed because a file can be rewritten with the same bytes; with the old
    // stamp, later syncs would read it each time.
    void keepEntry(const Identity& id) {
        SyncEntry e = *id.entry;
        e.stamp = m_items[size_t(id.item)].entry->stamp;
        m_out.state.entries.push_back(std::move(e));
    }

    void keepOldEntry(const Identity& id) {
        if (id.entry) {
            m_out.state.entries.push_back(*id.entry);
        }
    }

    // There is no record to compare, so its fingerprint is 0; the item's is kept to notice a later
    // change of the file.
    void keepPassed(const Identity& id) {
        const FolderItem& item = m_items[size_t(id.item)];
        m_out.state.entries.push_back({id.key, item.entry->href, true, 0, item.fingerprint, item.entry->stamp});
    }

    static std::string reasonOf(const MappedItem& m) {
        return m.kind == MappedItem::Kind::Passed ? "it is over" : m.reason;
    }

    std::string line(const EventRecord& r) const { return listLine(r, m_in.format); }
    void report(std::string_view what, const EventRecord& r) { m_out.report.push_back(std::string(what) + line(r)); }
    void problem(std::string text) { m_out.problems.push_back(std::move(text)); }

    EventRecord& slot(int i) { return m_in.table.slots[size_t(i)]; }
    const EventRecord& slot(int i) const { return m_in.table.slots[size_t(i)]; }

    void applyToTable() {
        // Deletions go from the highest slot down, so that a removal cannot shift a slot still to
        // be removed: of 2 and 5, 5 goes first. The additions follow, since m_room counted on the
        // freed slots.
        std::sort(m_deletions.begin(), m_deletions.end(), std::greater<>());
        for (const int i : m_deletions) {
            removeEvent(m_in.table, i, m_in.undelete, m_in.listChanged, m_in.removed);
            m_out.databaseChanged = true;
        }
        for (const EventRecord& r : m_appends) {
            copyEventRecord(m_in.table.slots[size_t(m_in.table.eventCount)], r);
            m_in.table.slots[size_t(m_in.table.eventCount)].reservedByte = 0;
            ++m_in.table.eventCount;
            m_in.listChanged = 1;
        }
        m_out.state.folder = m_in.state.folder;
    }

    SyncInput& m_in;
    SyncOutcome m_out;
    std::unordered_map<std::string, const SyncEntry*> m_stateByKey;
    std::unordered_map<std::string, const SyncEntry*> m_stateByHref;
    std::unordered_map<std::string, size_t> m_idByKey;
    std::vector<Identity> m_ids;
    std::vector<FolderItem> m_items;
    std::set<std::string> m_hrefs;
    std::vector<int> m_fresh;
    std::vector<int> m_deletions;
    std::vector<EventRecord> m_appends;
    int m_room = 0;
};

}  // namespace

SyncOutcome mergeSync(SyncInput& input) {
    return Merge(input).run();
}

// Compares stamps and fingerprints without reading an item or changing the table. The folder must
// be in the order of names, as listCalendarFolder() returns it. Where the comparison cannot tell,
// the answer is false.
bool nothingToSync(const EventTable& table, const std::vector<FolderEntry>& folder,
                   const std::vector<SyncEntryView>& entries) {
    // Passed entries have an item too, so the counts must agree; a file without an entry makes
    // them differ.
    if (folder.size() != entries.size()) {
        return false;
    }
    // The folder's items are the state's, with their stamps: both in the order of their names,
    // which are mostly the keys that order the state.
    std::vector<const SyncEntryView*> byHref(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        byHref[i] = &entries[i];
    }
    const auto hrefOrder = [](const SyncEntryView* a, const SyncEntryView* b) {
        return a->encodedHref < b->encodedHref;
    };
    if (!std::is_sorted(byHref.begin(), byHref.end(), hrefOrder)) {
        std::sort(byHref.begin(), byHref.end(), hrefOrder);
    }
    for (size_t i = 0; i < folder.size(); ++i) {
        if (!(folder[i].stamp == byHref[i]->stamp) || !hrefIs(*byHref[i], folder[i].href)) {
            return false;
        }
    }
    // Every record's key is an entry's, with its fingerprint, once.
    const auto keyOrder = [](const SyncEntryView& a, const SyncEntryView& b) { return a.key < b.key; };
    // The binary search below needs this order, in which applyFolderChanges() leaves the state.
    if (!std::is_sorted(entries.begin(), entries.end(), keyOrder)) {
        return false;
    }
    std::vector<char> seen(entries.size(), 0);
    for (int i = 0; i < table.eventCount; ++i) {
        const EventRecord& r = table.slots[size_t(i)];
        const std::string_view key = fieldView(r.reservedText);
        const auto e = std::lower_bound(entries.begin(), entries.end(), key,
                                        [](const SyncEntryView& v, std::string_view k) { return v.key < k; });
        // Each of these is work for the merge: a key the state lacks, a passed event that is back,
        // a key held by two records, or a changed record.
        if (e == entries.end() || e->key != key || e->passed || seen[size_t(e - entries.begin())] ||
            e->recordFingerprint != recordFingerprint(r)) {
            return false;
        }
        seen[size_t(e - entries.begin())] = 1;
    }
    // Every entry but a passed one has its record.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!seen[i] && !entries[i].passed) {
            return false;
        }
    }
    return true;
}

}  // namespace kestal
