/*
 * Checks the table that maps window handles to their records. A window enters with Add, is changed
 * through a callback given to Update, and leaves when its alive flag is cleared. From then on the
 * lookups act as if it did not exist. Paint requests are a flag in the record that can be looked
 * at or taken.
 */
#include "platform/ui/WindowTable.h"

#include <gtest/gtest.h>

TEST(WindowTableTest, HandlesAreNeverReusedAndRecordsChangeOnlyWhileAlive) {
    WindowRecord record;
    record.className = L"TableTest";
    HWND parent = CWindowTable::Add(record);
    // The same local record is used again for the child, now pointing at the parent; the two
    // additions still get separate handles.
    record.parent = parent;
    HWND child = CWindowTable::Add(record);
    EXPECT_NE(parent, child);
    EXPECT_EQ(CWindowTable::Children(parent), std::vector<HWND>{child});
    EXPECT_TRUE(CWindowTable::Update(child, [](WindowRecord& r) { r.text = L"named"; }));
    EXPECT_EQ(CWindowTable::Get(child)->text, L"named");
    // Clearing the flag is itself the last update that succeeds; the same call on the dead record
    // below fails.
    EXPECT_TRUE(CWindowTable::Update(child, [](WindowRecord& r) { r.alive = false; }));
    EXPECT_FALSE(CWindowTable::Get(child).has_value());
    EXPECT_FALSE(CWindowTable::Update(child, [](WindowRecord& r) { r.text = L"again"; }));
    EXPECT_TRUE(CWindowTable::Children(parent).empty());
    HWND next = CWindowTable::Add(record);
    // A stale handle kept somewhere must not come to mean a newer window.
    EXPECT_NE(next, child);
    EXPECT_FALSE(CWindowTable::Get(nullptr).has_value());
}

TEST(WindowTableTest, PaintsAreTakenOncePerRequest) {
    WindowRecord record;
    record.thread = std::this_thread::get_id();
    record.needsPaint = true;
    HWND hwnd = CWindowTable::Add(record);
    // With false the request is reported but stays pending; the next call passes true and clears
    // it, so the third finds nothing.
    EXPECT_EQ(CWindowTable::TakePaint(record.thread, hwnd, false), hwnd);
    EXPECT_EQ(CWindowTable::TakePaint(record.thread, hwnd, true), hwnd);
    EXPECT_EQ(CWindowTable::TakePaint(record.thread, hwnd, true), nullptr);
    // Retires the record, because the table is not tied to this test and would keep the window
    // listed as alive.
    CWindowTable::Update(hwnd, [](WindowRecord& r) { r.alive = false; });
}
