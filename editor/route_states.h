#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The route finder's compact states and the table of those it has seen. Internal to the search.
namespace route {

// The jump speed kept bit for bit, so that states differing in its last bit stay apart (the web
// build's library has no std::bit_cast).
inline uint64_t BitsOf(double speed) {
  uint64_t bits = 0;
  std::memcpy(&bits, &speed, sizeof bits);
  return bits;
}

inline double SpeedOf(uint64_t bits) {
  double speed = 0;
  std::memcpy(&speed, &bits, sizeof speed);
  return speed;
}

// What the search keeps of a state: everything that decides where the player can go from here.
// Gifts, score and the parked birds move nothing. `rectScroll` is the scroll with which the
// platform rectangles were last made; the landing test of a falling jump still uses them.
struct Compact {
  int32_t playerX, playerY, scrollX, rectScroll;
  uint64_t speed;
  uint8_t swing;  // index into SwingCycle::states
  uint8_t jumpTick;
  bool jumping, falling;
  bool operator==(const Compact&) const = default;
};

struct CompactHash {
  size_t operator()(const Compact& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<uint32_t>(k.playerX));
    mix(static_cast<uint32_t>(k.playerY));
    mix(static_cast<uint32_t>(k.scrollX));
    mix(static_cast<uint32_t>(k.rectScroll));
    mix(k.speed);
    mix(k.swing | (k.jumpTick << 8) | (k.jumping << 16) | (k.falling << 17));
    return static_cast<size_t>(h);
  }
};

// The states seen so far, in open-addressed tables. A search holds some hundred thousand states:
// a table of nodes would take milliseconds of the editor's tick just to free them, and a table
// rehashed at once when it grows would take many more. So a grown table takes over the old one's
// states a few at a time, with every insert, and a lookup asks both until the old one is empty.
class SeenStates {
 public:
  // True when `c` was not there before.
  bool Insert(const Compact& c) {
    if ((now_.count + 1) * 2 > now_.size) {
      Grow();
    }
    Migrate(4);
    if (old_.count > 0 && old_.Find(c)) {
      return false;
    }
    return now_.Place(c);
  }

 private:
  struct Table {
    // Left uninitialised: `used` says which slots hold a state, and the memory of a large table
    // is only touched where states go.
    std::unique_ptr<Compact[]> slots;
    size_t size = 0;
    std::vector<bool> used;
    size_t count = 0;

    size_t Home(const Compact& c) const {
      const size_t h = CompactHash{}(c);
      return (h ^ (h >> 29)) & (size - 1);
    }
    bool Find(const Compact& c) const {
      for (size_t i = Home(c); used[i]; i = (i + 1) & (size - 1)) {
        if (slots[i] == c) {
          return true;
        }
      }
      return false;
    }
    // False when it was there already.
    bool Place(const Compact& c) {
      size_t i = Home(c);
      for (; used[i]; i = (i + 1) & (size - 1)) {
        if (slots[i] == c) {
          return false;
        }
      }
      used[i] = true;
      slots[i] = c;
      ++count;
      return true;
    }
  };

  void Grow() {
    // What the old table still holds moves over now; it is little, since the new table filled
    // from a quarter to a half while the moving went on at four states an insert.
    Migrate(SIZE_MAX);
    const size_t size = now_.size == 0 ? 4096 : now_.size * 2;
    old_ = std::move(now_);
    next_ = 0;
    now_ = Table{};
    now_.slots.reset(new Compact[size]);
    now_.size = size;
    now_.used.assign(size, false);
  }

  // Moves up to `n` states of the old table into the new one.
  void Migrate(size_t n) {
    for (; old_.count > 0 && n > 0; ++next_) {
      if (old_.used[next_]) {
        now_.Place(old_.slots[next_]);
        --old_.count;
        --n;
      }
    }
    if (old_.count == 0 && old_.size != 0) {
      old_ = Table{};
    }
  }

  Table now_;
  Table old_;
  size_t next_ = 0;  // where the moving goes on in the old table
};

}  // namespace route
