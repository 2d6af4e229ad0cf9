#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// Reads back the plate dialect's text: the "VM1;" ... "VM0;" frame, a header
// "PU0,0 I" a "," b " PU0,0 PD0,0,0,40 " per segment, chained paths measured from the
// segment's start, and the feed "PU" F ",0 @ GR" F ";" that moves the film on by F.
// Paths come back in film units, offset by the feeds before them.
class PlateTextReader {
public:
    struct Point {
        long x, y;
    };

    explicit PlateTextReader(const std::string& text) : t(text) { ok = Read(); }

    bool ok = false;
    std::vector<std::vector<Point>> paths;
    std::vector<long> segmentLengths;  // a of each header
    std::vector<long> feeds;
    bool stopMove = false;

private:
    bool Take(const char* word) {
        const std::string w(word);
        if (t.compare(pos, w.size(), w) != 0)
            return false;
        pos += w.size();
        return true;
    }

    bool Number(long& n) {
        const char* start = t.c_str() + pos;
        char* end = nullptr;
        n = std::strtol(start, &end, 10);
        if (end == start)
            return false;
        pos += static_cast<size_t>(end - start);
        return true;
    }

    bool Pair(Point& p) { return Number(p.x) && Take(",") && Number(p.y); }

    bool Read() {
        if (!Take("VM1;"))
            return false;
        long base = 0;
        while (!Take("VM0;")) {
            Point p{};
            long a = 0, b = 0;
            if (Take("PU0,0 I")) {
                if (!Number(a) || !Take(",") || !Number(b) || !Take(" PU0,0 PD0,0,0,40 "))
                    return false;
                segmentLengths.push_back(a);
                continue;
            }
            if (!Take("PU") || !Pair(p) || !Take(" "))
                return false;
            if (Take("@ GR")) {
                long f = 0;
                if (p.y != 0 || !Number(f) || f != p.x || !Take(";"))
                    return false;
                feeds.push_back(f);
                base += f;
                continue;
            }
            if (Take("@ ")) {
                stopMove = true;
                continue;
            }
            if (!Take("PD"))
                return false;
            std::vector<Point> path{{p.x + base, p.y}};
            for (;;) {
                Point q{};
                if (!Pair(q))
                    return false;
                path.push_back({q.x + base, q.y});
                if (Take(" "))
                    break;
                if (!Take(","))
                    return false;
            }
            paths.push_back(path);
        }
        return pos == t.size();
    }

    std::string t;
    size_t pos = 0;
};
