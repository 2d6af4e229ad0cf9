// How a plotter text is cut into the blocks that some transports take one at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class CUsbIF;

// The blocks of a Mimaki send: a block ends as soon as it holds at least minimumBytes and its
// last byte is ';', or at the end of the text. No blocks for an empty text.
std::vector<std::string> SplitMimakiBlocks(const std::string& text, std::size_t minimumBytes = 1024);

// Writes the text to the opened USB device in blocks of blockBytes (the last holds the rest),
// pausing after each block; stops at the first block that does not go out whole. True when
// every block went out.
bool WriteUsbBlocks(CUsbIF& link, int index, const std::string& text, std::size_t blockBytes,
                    std::chrono::milliseconds pause);
