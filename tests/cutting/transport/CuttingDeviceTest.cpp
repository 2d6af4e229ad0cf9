/*
 * Checks which dialect code each machine type selects, and that new CuttingDevice records are
 * equal and the shared tables start empty.
 */
#include "cutting/transport/CuttingDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(CuttingDevice, MachineTypeSelectsTheDialect) {
    const struct {
        int machineType;
        // Types 0 to 7 have their own codes, with 6 and 7 crossed over; others return the
        // fallback, here 9.
        int dialect;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 7}, {7, 6}, {8, 9}, {-1, 9}, {100, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(DialectCodeForMachineType(c.machineType, 9), c.dialect) << c.machineType;
}

TEST(CuttingDevice, NewRecordsAreEqualAndTablesStartEmpty) {
    const CuttingDevice a;
    CuttingDevice b;
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.name.empty());
    EXPECT_EQ(a.machineType, 0);
    EXPECT_EQ(a.portIndex, 0);
    EXPECT_FALSE(a.portFlag);
    b.portText = L"COM3";
    EXPECT_NE(a, b);

    EXPECT_TRUE(RegisteredDeviceTable().empty());
    EXPECT_TRUE(AvailableDeviceMap().empty());
    AvailableDeviceMap()[L"\\\\?\\usb#1"] = b;
    EXPECT_EQ(AvailableDeviceMap().at(L"\\\\?\\usb#1").portText, L"COM3");
    // The map outlives the test, so the entry must go.
    AvailableDeviceMap().clear();
}

}  // namespace
