#pragma once
// Boards for the map rules written as text, one character a cell:
//   '.'        land of cost 1          '2'..'9'  land of that cost
//   '#'        impassable land
//   'a'..'z'   a party member          'A'..'Z'  an enemy (both on cost 1)
//   '@'        the mover, on cost 1 (its side and movement are given apart)
// Grids print back the same way: one character a cell.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/enemy_unit.h"
#include "data/friend_unit.h"
#include "data/stage_parts.h"
#include "play/stage/stage_board.h"

struct TextBoard {
    StageBoard board;
    std::vector<std::unique_ptr<Unit>> units;
    std::map<char, Unit*> named;  // by the letter that placed it; '@' the mover
    Mover mover;

    Unit& operator[](char c) { return *named.at(c); }
    const Unit& operator[](char c) const { return *named.at(c); }
    GridPoint Cell(char c) const { return {named.at(c)->m_nX, named.at(c)->m_nY}; }
};

inline TextBoard MakeBoard(const std::vector<std::string_view>& rows, int32_t moverSide = SIDE_PARTY,
                           int32_t move = 4, bool flat = false) {
    TextBoard t;
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t w = h ? static_cast<int32_t>(rows[0].size()) : 0;
    int32_t shift = 0;
    while ((1 << shift) <= w) ++shift;  // the stride the stage makes for a width
    t.board.Reset(w, h, shift);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const size_t i = static_cast<size_t>(t.board.Index(x, y));
            if (c >= '2' && c <= '9') t.board.cost[i] = c - '0';
            if (c == '#') t.board.impassable[i] = 1;
            const bool party = (c >= 'a' && c <= 'z') || (c == '@' && moverSide == SIDE_PARTY);
            const bool enemy = (c >= 'A' && c <= 'Z') || (c == '@' && moverSide == SIDE_ENEMY);
            if (!party && !enemy) continue;
            std::unique_ptr<Unit> u;
            if (party)
                u = std::make_unique<FriendUnit>();
            else
                u = std::make_unique<EnemyUnit>();
            u->m_nSide = party ? SIDE_PARTY : SIDE_ENEMY;
            u->m_nClass = 1;
            u->m_bOnMap = 1;
            u->m_nX = x;
            u->m_nY = y;
            t.board.unit[i] = u.get();
            t.named[c] = u.get();
            t.units.push_back(std::move(u));
        }
    }
    if (t.named.count('@')) {
        t.mover.unit = t.named['@'];
        t.mover.side = moverSide;
    } else {
        t.mover.side = moverSide;
    }
    t.mover.move = move;
    t.mover.flat = flat;
    return t;
}

// A move grid as the points left ('.' unreachable, '+' more than 9); any
// other grid as its values ('.' for 0, 'X' for 1000000, '+' above 9).
inline std::string MoveText(const StageBoard& b, const std::vector<int32_t>& grid) {
    std::string out;
    for (int32_t y = 0; y < b.height; ++y) {
        if (y) out += '\n';
        for (int32_t x = 0; x < b.width; ++x) {
            const int32_t v = grid[static_cast<size_t>(b.Index(x, y))];
            out += v == 0 ? '.' : v - 1 > 9 ? '+' : static_cast<char>('0' + v - 1);
        }
    }
    return out;
}

inline std::string GridText(const StageBoard& b, const std::vector<int32_t>& grid) {
    std::string out;
    for (int32_t y = 0; y < b.height; ++y) {
        if (y) out += '\n';
        for (int32_t x = 0; x < b.width; ++x) {
            const int32_t v = grid[static_cast<size_t>(b.Index(x, y))];
            out += v == 0 ? '.' : v == 1000000 ? 'X' : v > 9 ? '+' : static_cast<char>('0' + v);
        }
    }
    return out;
}

inline std::string Lines(const std::vector<std::string_view>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) out += '\n';
        out += rows[i];
    }
    return out;
}
