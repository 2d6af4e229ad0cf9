#include "foundation/formats/StyledJsonText.h"

std::string StyledJsonText(const Json::Value& body) {
    // The service reads the styled writer's layout; the builder's differs (no final line break).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    return writer.write(body);
#pragma GCC diagnostic pop
}
