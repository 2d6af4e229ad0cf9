#include "nesting-engine/layout/ShapeClasses.h"

#include "tests/nesting-engine/LayoutTestJob.h"

#include <gtest/gtest.h>

#include <map>

using namespace layouttest;

// Types of one outline and one rotation mode share the class of the first of them; another
// mode, the same rectangle given turned, or another size make classes of their own.
TEST(ShapeClasses, SameOutlineAndTurnsShareAClass) {
    Job job({RectPart(1, 2, 30, 20, 2), RectPart(2, 3, 30, 20, 2), RectPart(3, 1, 30, 20, 0), RectPart(4, 1, 20, 30, 2),
             RectPart(5, 1, 30, 20, 2), RectPart(6, 1, 31, 20, 2)},
            1000, 5000);
    ASSERT_NE(job.engine, nullptr);
    std::vector<const PartType*> types;
    std::map<int, int> indexOf;  // client id -> type index
    for (const auto& type : job.engine->partTypes) {
        types.push_back(type.get());
        indexOf[type->clientId] = type->index;
    }
    const size_t count = static_cast<size_t>(job.generator->ShapeCount());
    const std::vector<int32_t> classes = ShapeClasses(types, count);
    ASSERT_EQ(classes.size(), count);
    auto classOf = [&](int id) { return classes[static_cast<size_t>(indexOf[id])]; };
    const int shared = std::min({indexOf[1], indexOf[2], indexOf[5]});
    EXPECT_EQ(classOf(1), shared);
    EXPECT_EQ(classOf(2), shared);
    EXPECT_EQ(classOf(5), shared);
    for (int id : {3, 4, 6})
        EXPECT_EQ(classOf(id), indexOf[id]) << id;
    // Obstacles and indexes no type has keep their own.
    for (size_t k = job.engine->partTypes.size(); k < count; ++k)
        EXPECT_EQ(classes[k], static_cast<int32_t>(k));
}
