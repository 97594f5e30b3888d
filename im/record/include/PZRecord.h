// Interface of PZRecord.dll: one SQLite database at a time for a caller on one thread.
// The caller removes the arguments; DB_Open and DB_Exec give 1 for success, DB_Close 0.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Called per result row with the argument, the column count, the row's values and the column
// names; a non-zero return stops the statement. The same form as SQLite's row callback.
typedef int (*PZRecordRowCallback)(void* argument, int columns, char** values, char** names);

// Opens the database file named in the ANSI code page (created when missing; an empty path opens
// a private temporary database). 1 when a database is open afterwards, also when one already was
// (the path is then ignored); 0 when it cannot be opened.
int __cdecl DB_Open(const char* path);

// Runs the SQL text; opens the temporary database first when none is open. 1 on success, else 0
// with SQLite's message in *errorMessage (free it with sqlite3_free).
int __cdecl DB_Exec(const char* sql, PZRecordRowCallback callback, void* argument,
                    char** errorMessage);

// 0 when no database is open; else SQLite's close result (0 means closed). The handle is
// forgotten in both cases.
int __cdecl DB_Close(void);

#ifdef __cplusplus
}
#endif
