// Stock blocks: groups of named security lists from Block\block.def and Block\UsrDefblock.def,
// each block's securities in its own Block\<name>.BLK file, and the own-selection blocks
// (IQVInterfaceMng::GetBlockManager). Slot order fixed; records stay the object's.
#pragma once

#include <windows.h>

#include "corvane/CodeInfo.h"
#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

struct BlockInfo {
    CString name;
    CArray<CodeInfo*> codes;  // in list order
};

struct BlockGroup {
    CString name;
    CArray<BlockInfo*> blocks;  // names only
};

class IBlockManager : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): writes the file of every modified block; FALSE when one could not be written.
    virtual int GetAllGroupNames(CStringArray* out) = 0;                              // 1
    virtual int GetGroupNames(CStringArray* out) = 0;                                 // 2
    virtual int GetUserGroupNames(CStringArray* out) = 0;                             // 3
    virtual int GetSelfBlockNames(CStringArray* out) = 0;                             // 4
    virtual int GetBlockNames(const CString& group, CStringArray* out) = 0;           // 5
    virtual int GetGroups(CArray<BlockGroup*>* out) = 0;                              // 6
    // 7: FALSE when no group matches, the name cannot be a block file name, or the group's
    // definitions file did not get the block (nothing changed then; GetLastError tells why).
    virtual BOOL AddBlock(const CString& group, const CString& block) = 0;
    // 8: FALSE when no group holds the block, or a user group's block stays in the user's
    // definitions file (nothing changed then; GetLastError tells why).
    virtual BOOL DeleteBlock(const CString& group, const CString& block) = 0;
    virtual int ClearBlock(const CString& block) = 0;                                 // 9: 1
    virtual int GetBlockCodeSet(const CString& block, CMapStringToPtr* out) = 0;      // 10
    virtual int GetBlockCodes(const CString& block, CArray<CodeInfo, CodeInfo&>* out) = 0;  // 11
    virtual int GetBlockCodeCount(const CString& block) = 0;                          // 12
    virtual int FindBlocksOfCode(const CodeInfo* code, CStringArray* out) = 0;        // 13
    virtual int AddCodes(const CString& block, const CodeInfo* codes, int n) = 0;     // 14: number added
    virtual BOOL InsertCode(const CString& block, const CodeInfo* code, int pos) = 0;  // 15
    virtual int RemoveCode(const CString& block, const CodeInfo* code) = 0;           // 16: former index, -1
    virtual BOOL MoveCode(const CString& block, const CodeInfo* code, int pos) = 0;   // 17
    virtual int GetSelfBlockCount() = 0;                                              // 18
    virtual int GetSelfStockMaxCount() = 0;                                           // 19

protected:
    ~IBlockManager() {}
};
