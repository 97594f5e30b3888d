// The framework's containers: arrays that grow on demand, lists walked by POSITION, and maps
// that may drop the entry just visited while being walked.
#include "fw/Collections.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {
// Joins with commas, none before the first item.
CString Joined(const CStringArray& items) {
    CString out;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

CString Joined(const CStringList& items) {
    CString out;
    // GetNext returns the item at pos and moves pos on, leaving it null after the tail.
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        if (!out.IsEmpty()) out += ",";
        out += items.GetNext(pos);
    }
    return out;
}
}  // namespace

TEST(CArrayTest, AddsInsertsAndRemoves) {
    CStringArray items;
    // Add returns the index of the new element.
    EXPECT_EQ(0, items.Add("b"));
    EXPECT_EQ(1, items.Add(CString("d")));
    items.InsertAt(0, "a");
    // The count argument inserts two copies of "c" at index 2.
    items.InsertAt(2, "c", 2);
    EXPECT_STREQ("a,b,c,c,d", Joined(items));
    items.RemoveAt(2);
    // After removing index 2 the array is a,b,c,d; removing ten from index 3 takes only "d".
    items.RemoveAt(3, 10);  // clamped to the end
    EXPECT_STREQ("a,b,c", Joined(items));
    items.SetAt(1, "中");
    items.ElementAt(2) += "!";
    EXPECT_STREQ("a,中,c!", Joined(items));
    EXPECT_EQ(2, items.GetUpperBound());
    items.RemoveAll();
    EXPECT_TRUE(items.IsEmpty());
    // RemoveAll frees the storage, so GetData is null.
    EXPECT_EQ(nullptr, items.GetData());
}

TEST(CArrayTest, GrowsWhenWrittenOrInsertedPastTheEnd) {
    CUIntArray numbers;
    numbers.SetSize(2);
    EXPECT_EQ(0u, numbers[1]);
    // SetAtGrow extends the size to 5, zero-filling index 2 and 3.
    numbers.SetAtGrow(4, 9);
    EXPECT_EQ(5, numbers.GetCount());
    // Inserting at 7 past the end grows to 8; the gap at 5 and 6 is zero-filled.
    numbers.InsertAt(7, 3);
    EXPECT_EQ(8, numbers.GetSize());
    EXPECT_EQ(3u, numbers[7]);
    EXPECT_EQ(0u, numbers[6]);
    numbers.SetSize(1);
    EXPECT_EQ(1, numbers.GetSize());
}

TEST(CArrayTest, AppendsAndCopiesIncludingItself) {
    CDWordArray a;
    a.Add(1);
    a.Add(2);
    // Appending itself copies only the two elements present before, giving 1,2,1,2, and returns 2,
    // the index where they start.
    EXPECT_EQ(2, a.Append(a));
    ASSERT_EQ(4, a.GetSize());
    EXPECT_EQ(2u, a[3]);
    CDWordArray b;
    b.Copy(a);
    // Inserting all four of a at index 1 gives 1,1,2,1,2,2,1,2.
    b.InsertAt(1, &a);
    EXPECT_EQ(8, b.GetSize());
    EXPECT_EQ(1u, b[1]);
    // a[3] refers into a's own storage, which the insert may move; a[0] being 2 shows the value
    // was read safely first.
    a.InsertAt(0, a[3]);  // an element of the array itself
    EXPECT_EQ(2u, a[0]);
    CByteArray bytes;
    bytes.Add(0xFF);
    EXPECT_EQ(0xFF, bytes.GetData()[0]);
}

TEST(CListTest, WalksBothWaysAndInsertsAroundPositions) {
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail("d");
    // List so far: a,b,d; "c" goes after the position kept for "b".
    list.InsertAfter(b, "c");
    list.InsertBefore(list.GetHeadPosition(), "0");
    list.InsertAfter(nullptr, "e");  // none given: at the tail
    EXPECT_STREQ("0,a,b,c,d,e", Joined(list));
    EXPECT_EQ(6, list.GetCount());

    CString backwards;
    // GetPrev walks back from the tail and leaves pos null past the head.
    for (POSITION pos = list.GetTailPosition(); pos;) backwards += list.GetPrev(pos);
    EXPECT_STREQ("edcba0", backwards);

    EXPECT_STREQ("0", list.RemoveHead());
    EXPECT_STREQ("e", list.RemoveTail());
    EXPECT_STREQ("a", list.GetHead());
    EXPECT_STREQ("d", list.GetTail());
    // After removing "0" and "e" the list is a,b,c,d; index 1 is "b", and index 4 is past the end.
    list.SetAt(list.FindIndex(1), "B");
    EXPECT_STREQ("a,B,c,d", Joined(list));
    EXPECT_EQ(nullptr, list.FindIndex(4));
}

TEST(CListTest, FindsAndRemovesWhileWalking) {
    CPtrList list;
    int values[5] = {};
    for (int& v : values) list.AddTail(&v);
    list.AddTail(&values[1]);
    POSITION first = list.Find(&values[1]);
    ASSERT_NE(nullptr, first);
    // Find with a start position searches only after it, reaching the second &values[1] at the
    // tail.
    POSITION second = list.Find(&values[1], first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(nullptr, list.Find(&values[1], second));

    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // pos is moved on by GetNext before the node at current is removed, so the walk continues;
        // both &values[1] nodes go, leaving 4.
        POSITION current = pos;
        if (list.GetNext(pos) == &values[1]) list.RemoveAt(current);
    }
    EXPECT_EQ(4, list.GetCount());
    EXPECT_EQ(nullptr, list.Find(&values[1]));

    CPtrList copy;
    copy.AddTail(&list);
    // AddHead of the list itself prepends the four nodes it had, giving 8.
    copy.AddHead(&copy);
    EXPECT_EQ(8, copy.GetCount());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
}

TEST(CMapTest, StoresLooksUpAndRemovesByKey) {
    CMapStringToString names;
    names.SetAt("600000", "浦发银行");
    names["000001"] = "平安银行";
    // SetAt on an existing key replaces its value, so the count stays 2.
    names.SetAt("600000", "浦发");
    CString value;
    EXPECT_TRUE(names.Lookup("600000", value));
    EXPECT_STREQ("浦发", value);
    EXPECT_FALSE(names.Lookup("999999", value));
    EXPECT_EQ(2, names.GetCount());
    EXPECT_TRUE(names.RemoveKey("000001"));
    EXPECT_FALSE(names.RemoveKey("000001"));
    EXPECT_EQ(1, names.GetCount());

    CMapWordToPtr byWord;
    int target = 0;
    byWord.SetAt(7, &target);
    void* found = nullptr;
    EXPECT_TRUE(byWord.Lookup(7, found));
    EXPECT_EQ(&target, found);
    CMapPtrToPtr byPtr;
    byPtr[&target] = &found;
    EXPECT_TRUE(byPtr.Lookup(&target, found));
    EXPECT_FALSE(CMapStringToPtr().Lookup("x", found));
}

TEST(CMapTest, VisitsEveryEntryOnceAndAllowsRemovingTheVisitedOne) {
    CMapStringToPtr map;
    std::map<std::string, void*> expected;
    static int slots[50];
    for (int i = 0; i < 50; ++i) {
        CString key;
        key.Format("键%d", i);
        map.SetAt(key, &slots[i]);
        expected[key.GetString()] = &slots[i];
    }
    std::map<std::string, void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value;
        // GetNextAssoc moves pos on before the key is removed, so the walk goes on; an emplace
        // returning false would mean a key seen twice, and matching expected means none was
        // missed.
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.emplace(key.GetString(), value).second) << key.GetString();
        map.RemoveKey(key);
    }
    EXPECT_EQ(expected, seen);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
}
