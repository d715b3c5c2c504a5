// The game's trace (ZMB_TRACE) as the program tests read it: one line a
// frame, "frame scene state x y vx vy hp time lives sounds", the player's
// five values "-" while there is no player and the sounds a comma list of
// the slots played that frame ("-" for none). The trace may be read while
// the game writes it.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct sTraceFrame {
    int nFrame = 0, nScene = 0, nState = 0;
    bool bPlayer = false;
    double dX = 0, dY = 0, dVx = 0, dVy = 0;
    int nHp = 0;
    int nTime = -1; // the time left; -1 for "-"
    int nLives = -1;
    std::vector<int> vSounds;
    // Whether the frame played sound slot `slot`.
    bool Has(int slot) const { return std::find(vSounds.begin(), vSounds.end(), slot) != vSounds.end(); }
};

inline std::vector<sTraceFrame> ReadTrace(const std::string& path)
{
    std::vector<sTraceFrame> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A last line without its newline is still being written by a
        // running game.
        if (in.eof())
            break;
        std::istringstream s(line);
        sTraceFrame f;
        std::string x, y, vx, vy, hp, time, lives, sounds;
        s >> f.nFrame >> f.nScene >> f.nState >> x >> y >> vx >> vy >> hp >> time >> lives >> sounds;
        f.bPlayer = x != "-";
        if (f.bPlayer) {
            f.dX = std::stod(x);
            f.dY = std::stod(y);
            f.dVx = std::stod(vx);
            f.dVy = std::stod(vy);
            f.nHp = std::stoi(hp);
        }
        f.nTime = time.empty() || time == "-" ? -1 : std::stoi(time);
        f.nLives = lives.empty() || lives == "-" ? -1 : std::stoi(lives);
        std::istringstream list(sounds);
        for (std::string item; std::getline(list, item, ',');)
            if (item != "-")
                f.vSounds.push_back(std::stoi(item));
        out.push_back(f);
    }
    return out;
}
