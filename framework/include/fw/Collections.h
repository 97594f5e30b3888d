// Containers with the framework's interface: CArray, CList with POSITION and CMap, and their
// usual named forms (CStringArray, CPtrList, CMapStringToPtr, ...). Thin shells over the standard library.
#pragma once

#include "fw/String.h"

#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// Opaque place in a CList or CMap; NULL means "none left".
struct FwPositionTag;
// A POSITION holds the address of a list node or map entry cast to this opaque type, so it is
// valid only while that element exists.
typedef FwPositionTag* POSITION;

#ifndef BEFORE_START_POSITION
// A sentinel value distinct from NULL.
#define BEFORE_START_POSITION ((POSITION)-1L)
#endif

// ---------------------------------------------------------------- CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    // The sizes are the vector's element count as INT_PTR; GetUpperBound is one less, so -1 for an
    // empty array.
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // growBy is accepted for compatibility; growth is the vector's own.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        (void)growBy;
        // A negative size empties the array; growing value-initialises the new elements, so
        // numbers and pointers start at zero.
        m_items.resize(newSize < 0 ? 0 : static_cast<size_t>(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    // No accessor checks its index: it must lie in 0..GetSize()-1.
    const TYPE& GetAt(INT_PTR index) const { return m_items[index]; }
    TYPE& GetAt(INT_PTR index) { return m_items[index]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_items[index] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_items[index]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_items[index]; }
    // An empty array answers NULL rather than the empty vector's data pointer.
    const TYPE* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }
    TYPE* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
    const TYPE& operator[](INT_PTR index) const { return m_items[index]; }
    TYPE& operator[](INT_PTR index) { return m_items[index]; }

    // SetAtGrow(5, x) on an array of size 2 grows it to size 6 first, with items 2 to 4
    // value-initialised.
    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index >= GetSize()) SetSize(index + 1);
        m_items[index] = element;
    }
    // Returns the new element's index, which is the old size.
    INT_PTR Add(ARG_TYPE element) {
        m_items.push_back(element);
        return GetSize() - 1;
    }
    // Returns the index where the appended items start. Appending an array to itself goes through
    // a copy, because inserting a vector's own range into it is not allowed.
    INT_PTR Append(const CArray& other) {
        INT_PTR oldSize = GetSize();
        if (&other == this) {
            std::vector<TYPE> copy(other.m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else {
            m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        }
        return oldSize;
    }
    // Copying an array onto itself is skipped; otherwise the items are replaced wholesale.
    void Copy(const CArray& other) {
        if (&other != this) m_items = other.m_items;
    }
    // Inserting past the end grows the array first, as the framework always did.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        // A count of zero or less inserts nothing.
        if (count <= 0) return;
        TYPE value(element);  // element may live in this array
        // Past the end the array is padded to index items first: at size 3, InsertAt(5, x, 2) adds
        // items 3 and 4, then two copies of x at 5, giving size 7.
        if (index >= GetSize()) SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), value);
    }
    void InsertAt(INT_PTR startIndex, const CArray* other) {
        if (!other || other->IsEmpty()) return;
        // The other array is copied before any growth, so passing this array itself inserts its
        // original items.
        std::vector<TYPE> copy(other->m_items);
        if (startIndex >= GetSize()) SetSize(startIndex);
        m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        // An index outside the array or a count of zero or less removes nothing; a count past the
        // end is clipped, so at size 5, RemoveAt(3, 10) removes items 3 and 4.
        if (index < 0 || count <= 0 || index >= GetSize()) return;
        if (count > GetSize() - index) count = GetSize() - index;
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    std::vector<TYPE> m_items;
};

// The small value types take their argument by value, CString by const reference.
class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};

// ---------------------------------------------------------------- CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
    // Each node is allocated with new by an insert and deleted by RemoveAt or RemoveAll; the list
    // owns all of them.
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    CList() = default;
    // The block size is ignored; every node is allocated on its own.
    explicit CList(INT_PTR blockSize) { (void)blockSize; }
    // The copy starts empty through the member initialisers and appends the other list's items in
    // order.
    CList(const CList& other) { AddTail(&other); }
    CList& operator=(const CList& other) {
        if (&other != this) {
            RemoveAll();
            AddTail(&other);
        }
        return *this;
    }
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The head and tail accessors, RemoveHead and RemoveTail read the end node directly, so the
    // list must not be empty.
    TYPE& GetHead() { return m_head->data; }
    const TYPE& GetHead() const { return m_head->data; }
    TYPE& GetTail() { return m_tail->data; }
    const TYPE& GetTail() const { return m_tail->data; }
    // The value is copied out before its node is deleted.
    TYPE RemoveHead() {
        TYPE value = m_head->data;
        RemoveAt(ToPos(m_head));
        return value;
    }
    TYPE RemoveTail() {
        TYPE value = m_tail->data;
        RemoveAt(ToPos(m_tail));
        return value;
    }

    // On an empty list both ends are NULL, so the insert makes the new node both head and tail.
    POSITION AddHead(ARG_TYPE element) { return InsertBefore(ToPos(m_head), element); }
    POSITION AddTail(ARG_TYPE element) { return InsertAfter(ToPos(m_tail), element); }
    // Walking the copy from its tail and adding each item at the head keeps the order: adding [a,
    // b] to [c] gives [a, b, c].
    void AddHead(const CList* other) {
        if (!other) return;
        CList copy(*other);  // other may be this list
        for (Node* n = copy.m_tail; n; n = n->prev) AddHead(n->data);
    }
    void AddTail(const CList* other) {
        if (!other) return;
        // Walking this list's own nodes while appending to it would never reach the end, since
        // every append adds a node after the walk; the copy fixes the length at the start.
        if (other == this) {
            CList copy(*other);
            AddTail(&copy);
            return;
        }
        for (Node* n = other->m_head; n; n = n->next) AddTail(n->data);
    }
    void RemoveAll() {
        // The next pointer is read before each node is deleted.
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }
    // GetNext answers the item at pos and moves pos on; after the tail pos becomes NULL, which
    // ends the usual loop. GetPrev moves towards the head the same way. pos must not be NULL.
    TYPE& GetNext(POSITION& pos) {
        Node* n = ToNode(pos);
        pos = ToPos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const {
        Node* n = ToNode(pos);
        pos = ToPos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos) {
        Node* n = ToNode(pos);
        pos = ToPos(n->prev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& pos) const {
        Node* n = ToNode(pos);
        pos = ToPos(n->prev);
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return ToNode(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return ToNode(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { ToNode(pos)->data = element; }

    // A NULL position does nothing. The two assignments unlink the node, moving head or tail when
    // it sat at an end.
    void RemoveAt(POSITION pos) {
        Node* n = ToNode(pos);
        if (!n) return;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    // A NULL position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
        Node* at = ToNode(pos);
        if (!at) at = m_head;
        // Before the head of [a]: at is a, the new node's prev is NULL, so it becomes m_head and
        // a->prev points to it. On an empty list at stays NULL and the node becomes both head and
        // tail.
        Node* n = new Node{at, at ? at->prev : nullptr, TYPE(element)};
        (n->prev ? n->prev->next : m_head) = n;
        (at ? at->prev : m_tail) = n;
        ++m_count;
        return ToPos(n);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
        Node* at = ToNode(pos);
        if (!at) at = m_tail;
        // The mirror of InsertBefore: the node links in after at, and becomes the tail when at was
        // the tail.
        Node* n = new Node{at ? at->next : nullptr, at, TYPE(element)};
        (n->next ? n->next->prev : m_tail) = n;
        (at ? at->next : m_head) = n;
        ++m_count;
        return ToPos(n);
    }
    // Searches after startAfter (from the head when NULL).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        // Items are compared with ==; the search begins at the node after startAfter, so passing
        // the last match finds the next one.
        Node* n = startAfter ? ToNode(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->data == value) return ToPos(n);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const {
        // An index out of range answers NULL; otherwise the walk from the head takes index steps.
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return ToPos(n);
    }

private:
    static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* ToNode(POSITION p) { return reinterpret_cast<Node*>(p); }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

// The block size is passed on and ignored, as in CList.
class CPtrList : public CList<void*, void*> {
public:
    CPtrList() = default;
    explicit CPtrList(INT_PTR blockSize) : CList<void*, void*>(blockSize) {}
};
class CStringList : public CList<CString, const CString&> {
public:
    CStringList() = default;
    explicit CStringList(INT_PTR blockSize) : CList<CString, const CString&>(blockSize) {}
};

// ---------------------------------------------------------------- CMap

// Hash used by CMap: the standard one, and the bytes of the text for CString keys.
template <class KEY>
struct FwMapHash {
    size_t operator()(const KEY& key) const { return std::hash<KEY>()(key); }
};
template <>
struct FwMapHash<CString> {
    size_t operator()(const CString& key) const {
        // Each byte of the text up to GetLength is XORed into the hash, which is then multiplied;
        // the empty text hashes to the starting value.
        size_t h = 2166136261u;  // FNV-1a
        for (int i = 0; i < key.GetLength(); ++i) h = (h ^ static_cast<unsigned char>(key.GetString()[i])) * 16777619u;
        return h;
    }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
    // Keys are unique in the table, so SetAt on a present key replaces its value.
    typedef std::unordered_map<KEY, VALUE, FwMapHash<KEY>> Table;
    typedef typename Table::value_type Entry;

public:
    CMap() = default;
    explicit CMap(INT_PTR blockSize) { (void)blockSize; }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_table.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        // A lookup first converts ARG_KEY into KEY, for example a const char* into a CString, and
        // so builds a key object on each call.
        auto it = m_table.find(KEY(key));
        if (it == m_table.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    BOOL LookupKey(ARG_KEY key, KEY& storedKey) const {
        auto it = m_table.find(KEY(key));
        if (it == m_table.end()) return FALSE;
        storedKey = it->first;
        return TRUE;
    }
    // operator[] inserts a value-initialised entry for a missing key (NULL for pointers, empty
    // text for CString); Lookup never inserts.
    VALUE& operator[](ARG_KEY key) { return m_table[KEY(key)]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_table[KEY(key)] = value; }
    // TRUE only when a key was there and removed.
    BOOL RemoveKey(ARG_KEY key) { return m_table.erase(KEY(key)) ? TRUE : FALSE; }
    void RemoveAll() { m_table.clear(); }
    // Reserves room for size entries; allocNow has no effect.
    void InitHashTable(UINT size, BOOL allocNow = TRUE) {
        (void)allocNow;
        m_table.reserve(size);
    }
    // Answers the table's bucket count, not the number of entries reserved.
    UINT GetHashTableSize() const { return static_cast<UINT>(m_table.bucket_count()); }

    // Iteration: the entry just returned may be removed before the next call.
    POSITION GetStartPosition() const {
        // The walk follows the table's own order, which is not sorted; inserting during a walk may
        // rehash the table and change that order.
        return m_table.empty() ? nullptr : ToPos(&*m_table.begin());
    }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        const Entry* entry = reinterpret_cast<const Entry*>(pos);
        key = entry->first;
        value = entry->second;
        // A POSITION is an entry's address, which cannot be turned back into an iterator, so each
        // step finds the entry again by its key: one hash lookup per step.
        auto it = m_table.find(entry->first);
        ++it;
        pos = it == m_table.end() ? nullptr : ToPos(&*it);
    }

private:
    static POSITION ToPos(const Entry* entry) {
        return reinterpret_cast<POSITION>(const_cast<Entry*>(entry));
    }

    Table m_table;
};

// Keys are stored as CString but passed as const char*; the string map also takes its values as
// const char* and stores them as CString.
class CMapStringToPtr : public CMap<CString, const char*, void*, void*> {};
class CMapStringToString : public CMap<CString, const char*, CString, const char*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
