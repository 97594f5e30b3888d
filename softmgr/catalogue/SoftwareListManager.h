// CSoftwareListManager: the catalogue of programs the firm publishes: the catalogue file, the
// merge of the middleware's answers, the push queue, the state scan, and the file transfer
// library binding the entries download through. The page and the pop-ups are reached through the
// operations below; while no page is set they do nothing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CataloguePage.h"
#include "FtsLibLoader.h"
#include "SoftwareEntry.h"

class IK9UnPacker;

// A pop-up waiting to be shown.
struct PopupRecord {
    int id;
    std::string caption;
    std::string text;
    int kind;
    int staySeconds;
};

class CSoftwareListManager {
public:
    CSoftwareListManager(const std::string& path, bool load);
    ~CSoftwareListManager();
    CSoftwareListManager(const CSoftwareListManager&) = delete;
    CSoftwareListManager& operator=(const CSoftwareListManager&) = delete;

    // Entries read from the file: their count, 0 when the file is absent, -1 when it cannot be read
    // or does not parse. A file that does not parse is kept aside under a name the log gives; one
    // that cannot be moved aside is never saved over in this run.
    int LoadCatalogue();
    // Writes the file: the number of entries, 0 when nothing was written (an empty catalogue leaves
    // no file; a failed save is logged, and leaves the file as it was unless a write into it while
    // another program held it open failed midway: that may leave new bytes and old ones mixed).
    int SaveCatalogue();
    CSoftwareEntry* FindSoftware(int id);
    int GetCount();

    // 790000: number of entries, 0 when the answer has no rows.
    int OnSoftwareListAnswer(IK9UnPacker* unpacker);
    // 790005: the program id (0 without rows, -1 without a current row); *forced 1 when the main
    // program must be upgraded by force.
    int OnSoftwareAnswer(IK9UnPacker* unpacker, int* forced);
    // 790004: 0 when the main program's configuration package changed, else -1.
    int OnResourceAnswer(IK9UnPacker* unpacker);

    void ScanStates();
    int HasRunningTask();
    int RemindNotInstalled();
    // The id of the push record taken (its type in *kind), or -1.
    int PopPushQueue(int* kind);
    void AddEnablePending(int id);
    bool TakeEnablePending(int id);
    // Starts (1), pauses (2), resumes (3) or cancels (4) the entry's task of that kind.
    int Operate(int id, int operation, int kind);

    // Page updates (no page: nothing).
    void SetPage(ICataloguePage* page) { m_page = page; }
    ICataloguePage* GetPage() const { return m_page; }
    bool IsPageReady() const { return m_page && m_page->IsLoaded(); }
    int ShowList();
    int UpdateListItem(int id);
    int ShowProgress(int id);
    int DisableButtons(int id);
    int ShowDetail(int id);
    int ShowDownloading(int id);
    int FocusSoft(int id);

    // Queues a pop-up.
    void AddPopup(int id, const std::string& caption, const std::string& text, int kind, int staySeconds);
    std::vector<PopupRecord> TakePopups();

    bool IsListed() const { return m_listed; }
    void SetListed(bool listed) { m_listed = listed; }
    CFtsLibLoader& FtsLib() { return m_fts; }
    // The last count of programs with a newer version reported to the main program.
    int LastReportedCount() const { return m_lastReportedCount; }

private:
    // Fills the entry from a 790000 / 790005 row.
    void FillFromRow(CSoftwareEntry& entry, IK9UnPacker* unpacker, bool withMinimum);
    // The page texts of the entry, made under the catalogue lock; false when it is not there.
    bool PageArgs(int id, PageForm form, std::vector<std::string>* arguments);
    // TakeEnablePending with the push-queue lock held.
    bool TakeEnablePendingLocked(int id);
    // Moves the file that did not parse aside, or marks it as one no save may replace.
    void KeepDamagedCatalogue();

    CFtsLibLoader m_fts;
    bool m_listed = false;
    std::vector<std::unique_ptr<CSoftwareEntry>> m_catalogue;
    std::vector<CSoftwareEntry> m_pushQueue;
    std::recursive_mutex m_catalogueLock;
    std::mutex m_pushLock;
    ICataloguePage* m_page = nullptr;
    std::vector<int> m_enablePending;
    std::string m_path;
    bool m_keepDamagedFile = false;  // a damaged file that could not be moved aside stays as it is
    int m_lastReportedCount = 0;
};
