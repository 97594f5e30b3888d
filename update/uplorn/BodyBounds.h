// The most bytes the client takes of each server document that it reads whole into memory. A
// time limit does not bound a body that arrives as fast as it is read (a loopback server sends
// gigabytes within the flag file's 5 seconds), so each document also has a byte bound: far above
// any real document, and far below what a 32-bit process can hold while the XML reader copies and
// parses it. A longer body fails its transfer. Files listed for download are streamed to disk and
// never read whole: their time limit and the disk bound them.
#pragma once

// The flag file: a version, a few forbidden times and the server list, under 1 KB with a dozen
// servers (one "server" element is about 70 bytes). Its server probes read it too.
const long long kFlagFileBytes = 1024 * 1024;

// The change log: one record of a few lines per release, all releases kept. A thousand releases
// with a page of notes each come to about 2 MB.
const long long kChangeLogBytes = 4 * 1024 * 1024;

// The file list: one "file" element of about 130 bytes per file (about 630 at the widest paths
// the platform allows), so a large installation of 10,000 files lists 1.3 MB and the bound holds
// 25,000 entries even at the widest. A list at the bound (120,000 short entries) takes under
// 300 MB while it is parsed.
const long long kFileListBytes = 16 * 1024 * 1024;

// The configuration list: the same format for the configuration files only, a few dozen entries
// of a few KB in all; the bound still holds 6,000 entries at the widest.
const long long kConfigListBytes = 4 * 1024 * 1024;
