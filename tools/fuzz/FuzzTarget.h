#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a reader made of one input: a loaded value, or a refusal with its error. `nonsense` names
// what a loaded value holds that the game cannot use (empty when it is sound).
struct ReadOutcome {
    bool loaded = false;
    std::string error;
    std::string nonsense;
};

// One reader of outside files as the fuzzer drives it: the files it starts from (the shipped
// ones), each with the file name errors must name, and the reader itself, reading from memory.
struct FuzzTarget {
    struct Sample {
        std::string fileName;
        std::string text;
    };

    std::string name;
    std::vector<Sample> corpus;
    std::function<ReadOutcome(std::string_view text, std::string_view fileName)> read;
    // A reader of text names the line at fault in every refusal ("<file>:<line>: expected ...").
    // The reader of a binary file the game made itself (a raster) refuses without a word, since
    // the game then only makes the file again; its lines are no text to splice into the others.
    bool text = true;
};
