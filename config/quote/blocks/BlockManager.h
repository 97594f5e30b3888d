// Stock blocks: groups from Block\block.def and Block\UsrDefblock.def, each block's securities
// in Block\<name>.BLK, and the own-selection blocks whose count QvSystem.xml sets.
#pragma once

#include "corvane/IBlockManager.h"

class CConfigBase;

class CBlockManager final : public IBlockManager {
public:
    CBlockManager();
    // Writes the modified blocks and frees everything.
    ~CBlockManager();
    CBlockManager(const CBlockManager&) = delete;
    CBlockManager& operator=(const CBlockManager&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // Where the files are and the QvSystem.xml document; the definitions are read when
    // Block\block.def exists (else tried again on the next request).
    void Bind(CConfigBase* config, const CString& folder);
    void Load();

    BOOL Save() override;
    int GetAllGroupNames(CStringArray* out) override;
    int GetGroupNames(CStringArray* out) override;
    int GetUserGroupNames(CStringArray* out) override;
    int GetSelfBlockNames(CStringArray* out) override;
    int GetBlockNames(const CString& group, CStringArray* out) override;
    int GetGroups(CArray<BlockGroup*>* out) override;
    BOOL AddBlock(const CString& group, const CString& block) override;
    BOOL DeleteBlock(const CString& group, const CString& block) override;
    int ClearBlock(const CString& block) override;
    int GetBlockCodeSet(const CString& block, CMapStringToPtr* out) override;
    int GetBlockCodes(const CString& block, CArray<CodeInfo, CodeInfo&>* out) override;
    int GetBlockCodeCount(const CString& block) override;
    int FindBlocksOfCode(const CodeInfo* code, CStringArray* out) override;
    int AddCodes(const CString& block, const CodeInfo* codes, int n) override;
    BOOL InsertCode(const CString& block, const CodeInfo* code, int pos) override;
    int RemoveCode(const CString& block, const CodeInfo* code) override;
    BOOL MoveCode(const CString& block, const CodeInfo* code, int pos) override;
    int GetSelfBlockCount() override;
    int GetSelfStockMaxCount() override;

private:
    CString DefinitionPath(BOOL user) const;
    CString BlockPath(const CString& name) const;
    void ReadGroups(const CString& path, CArray<BlockGroup*>& groups);
    CString SelfBlockName(int index) const;
    BOOL IsSelfBlock(const CString& name) const;
    // The block's record in the table (NULL while unread); ReadBlock reads its file first.
    BlockInfo* Record(const CString& name) const;
    BlockInfo* ReadBlock(const CString& name);
    BlockGroup* FindGroup(CArray<BlockGroup*>& groups, const CString& name);
    void ForgetBlock(const CString& name);
    void MarkModified(const CString& name) { m_modified.SetAt(name, ""); }

    CConfigBase* m_config;
    CString m_folder;
    CArray<BlockGroup*> m_systemGroups;
    CArray<BlockGroup*> m_userGroups;
    CMapStringToPtr m_blocks;       // name -> BlockInfo*, NULL while the file is unread
    // Blocks whose codes in memory are the current list (read from the file or changed since):
    // an emptied list must not be read back from the file it replaces.
    CMapStringToString m_read;
    CMapStringToString m_modified;  // names of the blocks whose files must be written
    CString m_selfBaseName;
    BOOL m_selfBaseNameRead;
    int m_selfBlockCount;
    int m_selfStockMaxCount;
    BOOL m_loaded;
};
