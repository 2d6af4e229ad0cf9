// The skin's layouts against its files: every image they name and every layout of the index is
// in the skin folder.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both the folder scan and the res.xml check resolve names against this one folder, set at build
// time.
const fs::path kSkin = fs::path(ARDENIX_SKIN_DIR);

// The file of an image description: "a.png" or "file='a.png' dest='...'".
std::string ImageFile(const std::string& description) {
    // A value with no '=' is taken whole as the file name. One with '=' but no file part gives "",
    // which the test reports as missing.
    const auto at = description.find("file='");
    if (at == std::string::npos)
        return description.find('=') == std::string::npos ? description : "";
    // 6 is the length of "file='". From "file='a.png' dest='0,0,9,9'" the cut starts at 6, ends at
    // the next quote and gives "a.png".
    const auto start = at + 6;
    return description.substr(start, description.find('\'', start) - start);
}

// Matched by ending, so "normalimage" and "bkimage" both count. A bare "image" does not: the name
// must be longer than five characters, which also keeps size() - 5 from wrapping round on short
// names.
bool IsImageAttribute(const std::string& name) {
    return name.size() > 5 && name.compare(name.size() - 5, 5, "image") == 0;
}

// Image attributes of an element, and those inside a style's value
// ("normalimage=&quot;file='...'&quot;" once unescaped).
void CollectImages(const pugi::xml_node& node, const std::string& where, std::vector<std::string>& found) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string name = attribute.name();
        if (IsImageAttribute(name)) {
            found.push_back(where + " " + name + ": " + ImageFile(attribute.value()));
        } else if (std::string(node.name()) == "Style" && name == "value") {
            const std::string value = attribute.value();
            // One style value can hold several images, so the search goes on from just past each
            // hit until none is left.
            for (std::size_t at = value.find("image=\""); at != std::string::npos;
                 at = value.find("image=\"", at + 1)) {
                // 7 is the length of "image=\"". The description inside uses single quotes, so the
                // next double quote ends it.
                const auto start = at + 7;
                found.push_back(where + " style: " + ImageFile(value.substr(start, value.find('"', start) - start)));
            }
        }
    }
    for (const pugi::xml_node& child : node.children())
        CollectImages(child, where, found);
}

}  // namespace

TEST(SkinLayoutsTest, EveryLayoutAndImageTheSkinNamesExists) {
    std::vector<std::string> missing;
    int images = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSkin)) {
        if (entry.path().extension() != ".xml")
            continue;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(entry.path().c_str())) << entry.path();
        const std::string layout = entry.path().filename().string();
        std::vector<std::string> named;
        CollectImages(document, layout, named);
        for (const std::string& line : named) {
            ++images;
            // Takes the file back out of "layout attribute: file". An image without a file leaves
            // the line ending in ": ", and the cut is then empty.
            const std::string file = line.substr(line.rfind(": ") + 2);
            if (file.empty() || !fs::is_regular_file(kSkin / file))
                missing.push_back(line);
        }
    }
    pugi::xml_document index;
    ASSERT_TRUE(index.load_file((kSkin / "res.xml").c_str()));
    for (const pugi::xml_node& entry : index.child("Res").children()) {
        // An entry without a value reads as "", which resolves to the folder itself and so is
        // reported too.
        const std::string value = entry.attribute("value").value();
        if (!fs::is_regular_file(kSkin / value))
            missing.push_back("res.xml: " + value);
    }
    // Without a lower bound the test would also pass if the collector found nothing.
    EXPECT_GT(images, 60);  // the design page's icons are among them
    EXPECT_EQ(missing, std::vector<std::string>{});
}
