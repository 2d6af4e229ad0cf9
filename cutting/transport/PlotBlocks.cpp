/*
 * Cuts a plot text in two ways: at command ends for one transport, and at a fixed byte count,
 * written out with pauses, for another.
 */
#include "cutting/transport/PlotBlocks.h"

#include <thread>

#include "cutting/transport/CUsbIF.h"

std::vector<std::string> SplitMimakiBlocks(const std::string& text, std::size_t minimumBytes) {
    std::vector<std::string> blocks;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t held = i + 1 - start;
        // With minimumBytes 4, "PU;PD;X" is not cut at the first ';' (3 bytes held) but at the
        // second, giving "PU;PD;" and the rest "X".
        if (held >= minimumBytes && text[i] == ';') {
            blocks.push_back(text.substr(start, held));
            start = i + 1;
        }
    }
    if (start < text.size())
        blocks.push_back(text.substr(start));
    return blocks;
}

bool WriteUsbBlocks(CUsbIF& link, int index, const std::string& text, std::size_t blockBytes,
                    std::chrono::milliseconds pause) {
    // blockBytes must be above 0, since start advances by it.
    for (std::size_t start = 0; start < text.size(); start += blockBytes) {
        const std::string block = text.substr(start, blockBytes);
        uint32_t length = static_cast<uint32_t>(block.size());
        if (!link.WriteDevice(index, reinterpret_cast<const BYTE*>(block.data()), length) || length != block.size())
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}
