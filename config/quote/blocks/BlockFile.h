// The binary block file: an int32 marker (888: 8-byte records, 911: 12-byte records) and the
// security records after it. Always written with marker 888.
#pragma once

#include <windows.h>

#include "corvane/CodeInfo.h"
#include "fw/Collections.h"
#include "fw/String.h"

const int BLOCK_MARKER_SHORT = 888;
const int BLOCK_MARKER_LONG = 911;

// The longest block file read. The largest block, every security of the markets, is some tens of
// thousands of records (under 400 KB even of 12-byte records); this is ten times as many.
const size_t kBlockFileByteLimit = 4 * 1024 * 1024;

// TRUE when name can be a block: a file name under Block\ and a key of the definition files
// (no separators, "..", ":", characters a file name cannot hold, '=', device names).
BOOL IsSafeBlockName(const CString& name);

// Appends the file's securities to out. FALSE when the file cannot be read or is empty; a file
// shorter than its marker, of another marker or longer than kBlockFileByteLimit (not read, and
// logged) reads as no securities.
BOOL ReadBlockFile(const CString& path, CArray<CodeInfo*>* out);
// Replaces the file with marker 888 and the records, or, while the quote client holds it open to
// read, writes them into it in place; FALSE when any step fails. The old file is then as it was,
// unless a write into the held file failed midway: that may leave new bytes and old ones mixed.
// A file longer than kBlockFileByteLimit, which reads as damaged, is first moved aside to the name
// files::KeepDamagedFileAside gives it (logged); where it cannot be, nothing is saved over it.
BOOL WriteBlockFile(const CString& path, const CArray<CodeInfo*>& codes);
