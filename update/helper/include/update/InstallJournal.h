// CInstallJournal: the record of an installation under way, kept beside the saved copies, from
// which the next run finishes or undoes one that was cut short. Each line reaches the disk before
// the step it announces is taken. The update client and the software manager read it too: while an
// installation waits to be settled, nothing else may touch its staging or its program folder.
// A journal that another program keeps from going is marked finished instead: no run acts on it.
// A journal that is there but cannot be read (another program holds it sharing nothing, or a read
// fails) is waited for a moment and then counts as unreadable: it names an installation nobody can
// tell anything of, so nothing may act on it, nor take it for none.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The patch installer's folder of saved copies under its source folder, and its journal there.
const char kInstallBackupFolder[] = "updatebackup";
const char kInstallJournalName[] = "install.journal";

// The journal of the installations from sourceFolder (no closing separator needed).
std::string InstallJournalPath(const std::string& sourceFolder);

class CInstallJournal {
public:
    enum State {
        NONE,           // no journal: no installation under way
        INSTALLING,     // files are being saved and replaced; the only line an earlier build wrote
        ROLLING_BACK,   // the installation failed and its files are being put back
        INSTALLED,      // every file is in place: the run only finishes, it is never undone
        FINISHED,       // settled, but the file could not go: its lines are ignored, it is removed
        UNREADABLE,     // no line: the journal is there but could not be read within the wait
    };
    enum Kind {
        SAVED,     // the file's earlier bytes are in the backup folder
        CREATED,   // the file was not there before: undoing removes it
        FOLDER,    // the folder was not there before: undoing removes it when empty
        READONLY,  // the file was read-only before: installing and undoing give it the attribute back
    };
    struct Record {
        Kind kind;
        std::string relative;   // under the destination (and the backup folder), '/' separators
    };

    explicit CInstallJournal(const std::string& path);

    // Reads the journal at the path; NONE only when the system answers that there is none (file or
    // path not found). Any other failure to open or read it is tried again for files::kHeldWaitMs,
    // then gives UNREADABLE with no records and ReadError telling why. Lines cut short are left out,
    // and so are the records of a finished journal.
    State Read();
    State Current() const { return m_state; }
    // The system's error of the last try when Read gave UNREADABLE, else 0.
    unsigned long ReadError() const { return m_readError; }
    const std::vector<Record>& Records() const { return m_records; }
    bool Has(Kind kind, const std::string& relative) const;

    // Writes a new journal with no records. False, with GetLastError set, when it cannot be written.
    bool Begin();
    // Adds a record or the new state at the end, flushed to the disk; false as Begin.
    bool Add(Kind kind, const std::string& relative);
    bool Enter(State state);
    // Deletes the journal, waiting a moment for a program that holds it; false when it is still there.
    bool Remove();
    // Settles the journal: removes it or, when it cannot go, marks it finished, so that no later run
    // acts on its lines. False, with GetLastError telling why it stayed, when it still names an
    // installation under way; then what it names must stay too.
    bool Finish();

private:
    unsigned long ReadOnce();
    void TakeLine(const std::string& line);
    void Clear();
    bool Append(const std::string& line, bool fresh);

    std::string m_path;
    State m_state;
    unsigned long m_readError;
    std::vector<Record> m_records;
    std::set<std::pair<int, std::string>> m_index;
};

// Whether an installation from sourceFolder was begun and is neither finished nor undone: the
// patch installer must run over it again before anything else changes its staging or destination.
// A finished journal that could not be removed does not count; one that cannot be read does.
bool InstallationUnsettled(const std::string& sourceFolder);

// Tests only: told on the reading thread, once a read, that the journal at path is there but cannot
// be read and the wait for it begins, so that a test can let go of it then. Set while no read runs;
// an empty one (the default) tells nobody.
using JournalWaitObserver = std::function<void(const std::string& path)>;
void SetJournalWaitObserver(const JournalWaitObserver& observer);
