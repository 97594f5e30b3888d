/*
 * Keeps the securities blocks: groups of block names from the system definitions Block\block.def
 * and the user's Block\UsrDefblock.def, a numbered series of own-selection blocks, and m_blocks,
 * which maps each block name to its code record. Group lists hold name-only records of their own;
 * codes live only in m_blocks, whose values stay NULL placeholders until ReadBlock fills them from
 * the block's .BLK file. m_read marks names whose list in memory is whole, m_modified the names
 * Save must write, which the destructor also does. Bind must come before Load; only GetGroupNames
 * and GetSelfBlockNames call Load themselves.
 */
#include "BlockManager.h"

#include <cstring>

#include <files/held_file.h>

#include "BlockFile.h"
#include "ConfigBase.h"
#include "HostBinding.h"
#include "ILangInterface.h"
#include "LingvarIds.h"
#include "LogClient.h"
#include "shell/common/IniFunctions.h"

namespace {

// Customers keep a few dozen watch lists, some well over a hundred; a count beyond this bound is
// no one's choice but a damaged file, which must not make that many block files or stall the load.
const int kMaxSelfBlockCount = 1000;

// Same type exactly and same code ignoring case, compared over the whole fixed field.
// FindBlocksOfCode matches differently.
bool SameSecurity(const CodeInfo& a, const CodeInfo& b) {
    return a.codeType == b.codeType && _strnicmp(a.code, b.code, sizeof a.code) == 0;
}

CString CodeText(const CodeInfo& code) {
    // The code field need not end in a NUL; strnlen stops at the field's size, so a full field
    // gives its full length.
    return CString(code.code, static_cast<int>(strnlen(code.code, sizeof code.code)));
}

// No file, or an empty one: nothing on disk that the list in memory leaves out.
bool NoCodesOnDisk(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only a not-found error counts as no file; any other failure (for instance access denied)
    // answers false, so the list in memory is not taken as whole.
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return files::IsNotFoundError(GetLastError());
    return data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

// No file at path, so none that names a block.
bool NoFileAt(const CString& path) { return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && files::IsNotFoundError(GetLastError()); }

// A change of the definitions that did not land, logged; the caller's last error stays the change's.
void LogDefinitionsUnchanged(const char* change, const CString& block, const CString& group, const CString& path) {
    // Saved first because LogToService may change the last error.
    const DWORD error = GetLastError();
    LogToService(LOG_ERROR, "Corvane", "block %s cannot be %s group %s of %s (error %lu)", block.GetString(), change,
                 group.GetString(), path.GetString(), static_cast<unsigned long>(error));
    SetLastError(error);
}

// Frees the codes but keeps the record itself; a NULL placeholder is passed over.
void FreeCodes(BlockInfo* block) {
    if (!block) return;
    for (INT_PTR i = 0; i < block->codes.GetSize(); ++i) delete block->codes[i];
    block->codes.RemoveAll();
}

// The group lists own their name-only records, which are never the records in m_blocks, so freeing
// both here and in the destructor frees nothing twice.
void FreeGroups(CArray<BlockGroup*>& groups) {
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        for (INT_PTR b = 0; b < groups[g]->blocks.GetSize(); ++b) delete groups[g]->blocks[b];
        delete groups[g];
    }
    groups.RemoveAll();
}

}  // namespace

CBlockManager::CBlockManager()
    : m_config(nullptr), m_selfBaseNameRead(FALSE), m_selfBlockCount(0), m_selfStockMaxCount(0), m_loaded(FALSE) {}

CBlockManager::~CBlockManager() {
    // Saves while the records still hold their codes; NULL placeholders then pass through
    // FreeCodes and delete without effect.
    Save();
    FreeGroups(m_systemGroups);
    FreeGroups(m_userGroups);
    POSITION at = m_blocks.GetStartPosition();
    while (at) {
        CString name;
        void* block;
        m_blocks.GetNextAssoc(at, name, block);
        FreeCodes(static_cast<BlockInfo*>(block));
        delete static_cast<BlockInfo*>(block);
    }
}

// Bind may run on each request until the manager is loaded; the base name is asked for only once,
// and stays empty when no text service is found.
void CBlockManager::Bind(CConfigBase* config, const CString& folder) {
    m_config = config;
    m_folder = folder;
    // The own-selection base name, asked for on first use rather than while the module loads.
    if (!m_selfBaseNameRead) {
        m_selfBaseNameRead = TRUE;
        if (ILangInterface* texts = static_cast<ILangInterface*>(HostGetObject("Lingvar.CLingvar", "")))
            m_selfBaseName = texts->GetString(IDS_SELFBLOCK);
    }
}

CString CBlockManager::DefinitionPath(BOOL user) const {
    return m_folder + (user ? "Block\\UsrDefblock.def" : "Block\\block.def");
}

CString CBlockManager::BlockPath(const CString& name) const {
    // An unsafe name gets an empty path, which every caller treats as a block without a file.
    if (!IsSafeBlockName(name)) return CString();
    return m_folder + "Block\\" + name + ".BLK";
}

CString CBlockManager::SelfBlockName(int index) const {
    CString name = m_selfBaseName;
    // Index 0 names the base itself; index 2 names the base followed by "2".
    if (index > 0) name.AppendFormat("%d", index);
    return name;
}

// A match anywhere in the name counts, not only a name of the series.
BOOL CBlockManager::IsSelfBlock(const CString& name) const { return name.Find(m_selfBaseName) >= 0; }

void CBlockManager::ReadGroups(const CString& path, CArray<BlockGroup*>& groups) {
    CStringArray sections;
    // The first call gathers the section names; each section becomes a group, and its keys become
    // the group's blocks.
    GetIniKeyNames(nullptr, &sections, path);
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        BlockGroup* group = new BlockGroup;
        group->name = sections[s];
        CStringArray keys;
        GetIniKeyNames(sections[s], &keys, path);
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
            BlockInfo* block = new BlockInfo;
            block->name = keys[k];
            group->blocks.Add(block);
            void* existing = nullptr;
            // Only a new name gets a placeholder, so a block listed in both files, or already
            // read, keeps its record.
            if (!m_blocks.Lookup(keys[k], existing)) m_blocks.SetAt(keys[k], nullptr);
        }
        groups.Add(group);
    }
}

void CBlockManager::Load() {
    // Returns without marking the manager loaded when block.def is missing or no document is
    // bound, so a later call tries again.
    if (m_loaded || m_folder.IsEmpty()) return;
    if (GetFileAttributesA(DefinitionPath(FALSE)) == INVALID_FILE_ATTRIBUTES) return;
    if (!m_config) return;
    // Clamped to 0..1000: a stored 5000 is logged and read as 1000, a negative count as 0.
    m_selfBlockCount = m_config->GetInt("//Block/SelfBlockCount", "value", 0, "", "", CFG_LAYER_ALL);
    if (m_selfBlockCount < 0) m_selfBlockCount = 0;
    if (m_selfBlockCount > kMaxSelfBlockCount) {
        LogToService(LOG_ERROR, "Corvane", "own-selection block count %d is beyond any use; %d blocks are kept",
                     m_selfBlockCount, kMaxSelfBlockCount);
        m_selfBlockCount = kMaxSelfBlockCount;
    }
    m_selfStockMaxCount = m_config->GetInt("//Block/SelfStockMaxCount", "value", 0, "", "", CFG_LAYER_ALL);
    m_loaded = TRUE;
    ReadGroups(DefinitionPath(FALSE), m_systemGroups);
    ReadGroups(DefinitionPath(TRUE), m_userGroups);
    for (int i = 0; i < m_selfBlockCount; ++i) {
        const CString name = SelfBlockName(i);
        void* existing = nullptr;
        // A missing name or a NULL placeholder gets a real record, so each own-selection block can
        // take codes at once.
        if (!m_blocks.Lookup(name, existing) || !existing) {
            BlockInfo* block = new BlockInfo;
            block->name = name;
            m_blocks.SetAt(name, block);
        }
        const CString path = BlockPath(name);
        if (path.IsEmpty()) continue;
        // An existing file is left as it is. Otherwise an empty one is created; where that fails
        // the block is marked so that Save writes it, with its marker and no records.
        if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) continue;
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            MarkModified(name);
        else
            CloseHandle(file);
    }
}

BOOL CBlockManager::Save() {
    // A block whose file could not be written stays marked, to be written by the next save.
    CMapStringToString failed;
    POSITION at = m_modified.GetStartPosition();
    while (at) {
        CString name, empty;
        m_modified.GetNextAssoc(at, name, empty);
        BlockInfo* block = Record(name);
        // A name with no record or only a placeholder is skipped and, as the map is cleared below,
        // drops its mark.
        if (!block) continue;
        const CString path = BlockPath(name);
        // An unsafe name counts as a failure, so it stays marked and is tried again at every save.
        if (path.IsEmpty() || !WriteBlockFile(path, block->codes)) failed.SetAt(name, "");
    }
    // The failures are marked again only after the walk, since marking inside it would change the
    // map being walked.
    m_modified.RemoveAll();
    at = failed.GetStartPosition();
    while (at) {
        CString name, empty;
        failed.GetNextAssoc(at, name, empty);
        MarkModified(name);
    }
    return failed.IsEmpty() ? TRUE : FALSE;
}

BlockInfo* CBlockManager::Record(const CString& name) const {
    void* block = nullptr;
    // NULL both for an unknown name and for a placeholder.
    return m_blocks.Lookup(name, block) ? static_cast<BlockInfo*>(block) : nullptr;
}

BlockInfo* CBlockManager::ReadBlock(const CString& name) {
    BlockInfo* block = Record(name);
    CString read;
    // A record with codes, or one whose list is marked whole, is returned as it is; an empty
    // record not yet marked is read from its file again.
    if (block && (block->codes.GetSize() > 0 || m_read.Lookup(name, read))) return block;
    const CString path = BlockPath(name);
    if (path.IsEmpty()) return block;
    CArray<CodeInfo*> codes;
    if (!ReadBlockFile(path, &codes)) {
        // A record with nothing on disk behind it holds the whole list.
        if (block && NoCodesOnDisk(path)) m_read.SetAt(name, "");
        return block;
    }
    // A name outside every group gets a record here too when a file for it exists.
    if (!block) {
        block = new BlockInfo;
        block->name = name;
        m_blocks.SetAt(name, block);
    }
    // The record's list is empty at this point (a record with codes returned above), so nothing is
    // doubled; a damaged file reads as no codes and is still marked whole.
    block->codes.Append(codes);
    m_read.SetAt(name, "");
    return block;
}

int CBlockManager::GetAllGroupNames(CStringArray* out) {
    GetGroupNames(out);
    // GetUserGroupNames returns the size of out, so the total counts the system names too; only
    // the first call loads.
    return GetUserGroupNames(out);
}

int CBlockManager::GetGroupNames(CStringArray* out) {
    Load();
    if (!out) return 0;
    for (INT_PTR g = 0; g < m_systemGroups.GetSize(); ++g) out->Add(m_systemGroups[g]->name);
    // The count is the size of out, including anything it held before the call.
    return static_cast<int>(out->GetSize());
}

int CBlockManager::GetUserGroupNames(CStringArray* out) {
    if (!out) return 0;
    for (INT_PTR g = 0; g < m_userGroups.GetSize(); ++g) out->Add(m_userGroups[g]->name);
    return static_cast<int>(out->GetSize());
}

int CBlockManager::GetSelfBlockNames(CStringArray* out) {
    Load();
    if (!out) return 0;
    // Names come from the count alone, whether or not a record or file exists for them.
    for (int i = 0; i < m_selfBlockCount; ++i) out->Add(SelfBlockName(i));
    return static_cast<int>(out->GetSize());
}

BlockGroup* CBlockManager::FindGroup(CArray<BlockGroup*>& groups, const CString& name) {
    for (INT_PTR g = 0; g < groups.GetSize(); ++g)
        if (groups[g]->name.CompareNoCase(name) == 0) return groups[g];
    return nullptr;
}

int CBlockManager::GetBlockNames(const CString& group, CStringArray* out) {
    if (!out) return 0;
    BlockGroup* found = FindGroup(m_systemGroups, group);
    if (!found) found = FindGroup(m_userGroups, group);
    if (!found) return 0;
    for (INT_PTR b = 0; b < found->blocks.GetSize(); ++b) out->Add(found->blocks[b]->name);
    return static_cast<int>(out->GetSize());
}

int CBlockManager::GetGroups(CArray<BlockGroup*>* out) {
    if (!out) return 0;
    out->RemoveAll();
    // The caller's array is emptied, then given the manager's own group pointers, which it must
    // not free.
    out->Append(m_systemGroups);
    out->Append(m_userGroups);
    return static_cast<int>(out->GetSize());
}

BOOL CBlockManager::AddBlock(const CString& group, const CString& block) {
    if (!IsSafeBlockName(block)) return FALSE;
    BOOL user = FALSE;
    BlockGroup* found = FindGroup(m_systemGroups, group);
    if (!found) {
        found = FindGroup(m_userGroups, group);
        user = TRUE;
    }
    if (!found) return FALSE;
    // The definitions first: a block the file did not get is not added, so that the groups in
    // memory stay those the next start reads.
    if (!WriteIniString(found->name, block, "", DefinitionPath(user))) {
        LogDefinitionsUnchanged("added to", block, found->name, DefinitionPath(user));
        return FALSE;
    }
    BlockInfo* entry = new BlockInfo;
    entry->name = block;
    found->blocks.Add(entry);
    // A block already in the table keeps its codes, saved or not.
    void* existing = nullptr;
    // Only a new name gets a placeholder; an existing record, read or modified, is left alone.
    if (!m_blocks.Lookup(block, existing)) m_blocks.SetAt(block, nullptr);
    return TRUE;
}

void CBlockManager::ForgetBlock(const CString& name) {
    BlockInfo* record = Record(name);
    FreeCodes(record);
    delete record;
    // A pending mark in m_modified is left, but Save drops it, finding no record for the name.
    m_blocks.RemoveKey(name);
    m_read.RemoveKey(name);
}

BOOL CBlockManager::DeleteBlock(const CString& group, const CString& block) {
    CArray<BlockGroup*>* lists[] = {&m_systemGroups, &m_userGroups};
    for (int l = 0; l < 2; ++l) {
        CArray<BlockGroup*>& groups = *lists[l];
        for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
            if (groups[g]->name.CompareNoCase(group) != 0) continue;
            CArray<BlockInfo*>& blocks = groups[g]->blocks;
            for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
                // The group name matches ignoring case, the block name only exactly.
                if (blocks[b]->name != block) continue;
                // The user's definitions first: a block still in the file stays in memory too. Where
                // the file is gone, no start will read the block again.
                const CString path = DefinitionPath(TRUE);
                // Only user groups (l == 1) change a file; a block deleted from a system group is
                // removed only in memory, and block.def is left as it is.
                if (l == 1 && !block.IsEmpty() && !WriteIniString(groups[g]->name, block, nullptr, path)) {
                    // Kept because NoFileAt asks for the file's attributes, which replaces the
                    // last error.
                    const DWORD error = GetLastError();
                    if (!NoFileAt(path)) {
                        SetLastError(error);
                        LogDefinitionsUnchanged("deleted from", block, groups[g]->name, path);
                        return FALSE;
                    }
                }
                delete blocks[b];
                blocks.RemoveAt(b);
                ForgetBlock(block);
                return TRUE;
            }
        }
    }
    return FALSE;
}

int CBlockManager::ClearBlock(const CString& block) {
    // Read first, so that codes still only in the file are cleared too and stay cleared.
    BlockInfo* record = Record(block) ? ReadBlock(block) : nullptr;
    if (record && record->codes.GetSize() > 0) {
        FreeCodes(record);
        MarkModified(block);
    }
    // Answers 1 whether or not anything was cleared.
    return 1;
}

int CBlockManager::GetBlockCodeSet(const CString& block, CMapStringToPtr* out) {
    BlockInfo* record = ReadBlock(block);
    if (!record || !out) return 0;
    // Keyed by code text alone, so one code under two types gives one entry; the count is the size
    // of the whole map.
    for (INT_PTR i = 0; i < record->codes.GetSize(); ++i) out->SetAt(CodeText(*record->codes[i]), nullptr);
    return static_cast<int>(out->GetSize());
}

int CBlockManager::GetBlockCodes(const CString& block, CArray<CodeInfo, CodeInfo&>* out) {
    BlockInfo* record = ReadBlock(block);
    if (!record || !out) return 0;
    for (INT_PTR i = 0; i < record->codes.GetSize(); ++i) out->Add(*record->codes[i]);
    return static_cast<int>(out->GetSize());
}

int CBlockManager::GetBlockCodeCount(const CString& block) {
    BlockInfo* record = ReadBlock(block);
    return record ? static_cast<int>(record->codes.GetSize()) : 0;
}

int CBlockManager::FindBlocksOfCode(const CodeInfo* code, CStringArray* out) {
    // With no code, out is returned unchanged and its present size counted.
    if (!code || !out) return out ? static_cast<int>(out->GetSize()) : 0;
    CStringArray names;
    // ReadBlock may replace placeholders in m_blocks, so every name is gathered before any block
    // is read.
    POSITION at = m_blocks.GetStartPosition();
    while (at) {
        CString name;
        void* unused;
        m_blocks.GetNextAssoc(at, name, unused);
        names.Add(name);
    }
    for (INT_PTR n = 0; n < names.GetSize(); ++n) {
        BlockInfo* record = ReadBlock(names[n]);
        for (INT_PTR i = 0; record && i < record->codes.GetSize(); ++i) {
            const CodeInfo& held = *record->codes[i];
            // Code types that differ only in their lowest four bits name the same security.
            if (((held.codeType ^ code->codeType) & ~0xF) == 0 && strncmp(held.code, code->code, sizeof held.code) == 0) {
                // Each find is put first, so the names come out in the reverse of the map's walk.
                out->InsertAt(0, names[n]);
                break;
            }
        }
    }
    return static_cast<int>(out->GetSize());
}

int CBlockManager::AddCodes(const CString& block, const CodeInfo* codes, int n) {
    // The block must already have a real record; a placeholder takes no codes until it has been
    // read.
    if (n <= 0 || !codes || !Record(block)) return 0;
    for (int i = 0; i < n; ++i) {
        RemoveCode(block, &codes[i]);  // a security given again moves to the end
        BlockInfo* record = Record(block);
        record->codes.Add(new CodeInfo(codes[i]));
        // Own-selection blocks are capped: with a cap of 50 and 50 codes, the 51st is taken out
        // again, and with a cap of 0 none is kept.
        if (IsSelfBlock(block) && record->codes.GetSize() > m_selfStockMaxCount) {
            delete record->codes[record->codes.GetUpperBound()];
            record->codes.RemoveAt(record->codes.GetUpperBound());
            // Returns how many codes were added before the one that did not fit; later ones are
            // not tried.
            return i;
        }
        MarkModified(block);
    }
    return n;
}

BOOL CBlockManager::InsertCode(const CString& block, const CodeInfo* code, int pos) {
    if (pos < 0 || !code) return FALSE;
    // A copy, since RemoveCode may delete the very record code points to.
    const CodeInfo copy = *code;  // code may be one of the block's own records
    const int removed = RemoveCode(block, &copy);
    // Only a security taken out before the position moves the position.
    if (removed >= 0 && removed < pos) --pos;
    BlockInfo* record = Record(block);
    if (!record) return FALSE;
    // A position past the end appends.
    if (pos > record->codes.GetSize()) pos = static_cast<int>(record->codes.GetSize());
    record->codes.InsertAt(pos, new CodeInfo(copy));
    MarkModified(block);
    return TRUE;
}

int CBlockManager::RemoveCode(const CString& block, const CodeInfo* code) {
    BlockInfo* record = ReadBlock(block);
    if (!record || !code) return -1;
    for (INT_PTR i = 0; i < record->codes.GetSize(); ++i) {
        if (!SameSecurity(*record->codes[i], *code)) continue;
        delete record->codes[i];
        record->codes.RemoveAt(i);
        MarkModified(block);
        // Only the first match goes; the index is what InsertCode uses to shift its position.
        return static_cast<int>(i);
    }
    return -1;
}

BOOL CBlockManager::MoveCode(const CString& block, const CodeInfo* code, int pos) {
    BlockInfo* record = ReadBlock(block);
    // pos may equal the size, which moves the security to the end.
    if (!record || !code || pos < 0 || record->codes.IsEmpty() || pos > record->codes.GetSize()) return FALSE;
    for (INT_PTR i = 0; i < record->codes.GetSize(); ++i) {
        if (!SameSecurity(*record->codes[i], *code)) continue;
        CodeInfo* moved = record->codes[i];
        record->codes.InsertAt(pos, moved);
        // The insert comes first: with A B C, moving C (i = 2) to 0 gives C A B C, and index 3 is
        // removed, giving C A B; moving A (i = 0) to 3 gives A B C A, and index 0 goes, giving B C
        // A.
        record->codes.RemoveAt(i >= pos ? i + 1 : i);
        MarkModified(block);
        return TRUE;
    }
    return FALSE;
}

// Both counts are those set by Load, and 0 before it; neither getter loads.
int CBlockManager::GetSelfBlockCount() { return m_selfBlockCount; }

int CBlockManager::GetSelfStockMaxCount() { return m_selfStockMaxCount; }
