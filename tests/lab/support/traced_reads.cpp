// Reading the library's trace file back: one line per datagram read.
#include "lab_support.h"

#include <fstream>
#include <regex>

std::vector<TracedRead> TracedReads(const std::string& traceFile)
{
    // 12:00:00.000 Receive on socket [5] from 10.1.2.2: 84
    static const std::regex pattern(R"(Receive on socket \[-?\d+\] from (\S+): (-?\d+)\s*$)");
    std::vector<TracedRead> reads;
    std::ifstream in(traceFile);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, pattern))
            reads.push_back(TracedRead{m[1], std::stoi(m[2])});
    }
    return reads;
}
