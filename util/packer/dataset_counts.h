// The one rule both pack formats apply to a dataset's claimed counts before reading its rows:
// a reader reports only as many rows as the bytes received can hold.
#pragma once

namespace bundrel {

// Whether `rows` rows of `columns` columns fit in `bytesForRows` bytes when one row takes at
// least `smallestRow` bytes. Every value belongs to a column, so no packer writes rows without
// columns; such rows would take no bytes, and a head could claim billions of them.
inline bool RowsFitBytes(long long columns, long long rows, long long smallestRow,
                         long long bytesForRows) {
    if (columns < 0 || rows < 0 || bytesForRows < 0) return false;
    if (rows == 0) return true;
    if (columns == 0 || smallestRow <= 0) return false;
    return rows <= bytesForRows / smallestRow;
}

}  // namespace bundrel
