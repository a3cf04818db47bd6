// The notification bubble stand-in: a box near the bottom of the screen with the
// notification's title, text and soft keys; a tap on a soft key sends its command to the
// sink window and hides the bubble.
#include <map>
#include <memory>
#include <set>

#include "platform/Backend.h"
#include "platform/BoxPainter.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellInternal.h"
#include "platform/ShellServices.h"
#include "platform/Window.h"
#include "platform/WindowDc.h"
#include "platform/WindowManager.h"

namespace plat {

namespace {

class BubbleWindow : public Window {
  public:
    BubbleWindow() { setLayer(WindowLayer::Popup); }

    void setContent(const Notification& n) {
        content_.caption = n.title;
        content_.text = htmlToText(n.html);
        content_.buttons.clear();
        commands_.clear();
        for (const auto& k : n.softKeys) {
            content_.buttons.push_back(k.title);
            commands_.push_back(k.command);
        }
        sink_ = n.sink ? n.sink->handle() : 0;
        auto& s = ScreenSurface::instance();
        layout_ = BoxLayout::make(content_, Size{s.width(), s.height()}, *defaultFont(), true);
        if (isCreated())
            move(layout_.box);
        else
            create(u"NotificationBubble", n.title, layout_.box);
        setTitle(n.title);
    }
    const BoxContent& content() const { return content_; }
    bool takesKeys() const override { return !commands_.empty(); }

  protected:
    // The phone's soft keys answer the bubble: the left one (or the action key) its first
    // soft key, the right one (or Esc) its last. A key acts on its release, and only when
    // its press reached the bubble, so the key that answers reaches nothing else.
    void onKeyDown(unsigned vk, unsigned, unsigned) override { keysDown_.insert(vk); }
    void onKeyUp(unsigned vk, unsigned, unsigned) override {
        if (!keysDown_.erase(vk)) return;
        if (vk == VK_TSOFT1 || vk == VK_RETURN)
            choose(0);
        else if (vk == VK_TSOFT2 || vk == VK_ESCAPE)
            choose(int(commands_.size()) - 1);
    }
    void onPaint(WindowDc& dc) override {
        dc.dc().selectFont(defaultFont());
        paintBox(dc.dc(), dc.origin(), content_, layout_, -1, pressed_);
    }
    void onStylusDown(int x, int y) override {
        pressed_ = layout_.buttonAt(Point{x, y});
        invalidate();
    }
    void onStylusUp(int x, int y) override {
        const int was = pressed_;
        pressed_ = -1;
        invalidate();
        if (was >= 0 && layout_.buttonAt(Point{x, y}) == was) choose(was);
    }

  private:
    void choose(int key) {
        if (key < 0 || key >= int(commands_.size())) return;
        keysDown_.clear();
        // Posted, not sent: the sink may remove this very bubble.
        if (Window* sink = WindowManager::instance().fromHandle(sink_))
            sink->postMessage(WM_COMMAND, commands_[size_t(key)], 0);
        show(SW_HIDE);
    }

    BoxContent content_;
    BoxLayout layout_;
    std::vector<unsigned> commands_;
    uint64_t sink_ = 0;
    int pressed_ = -1;
    std::set<unsigned> keysDown_;
};

struct Entry {
    std::unique_ptr<BubbleWindow> bubble;
    unsigned generation = 0;
};

std::map<unsigned, Entry>& entries() {
    static auto* map = new std::map<unsigned, Entry>;  // lives until exit, as the shell does
    return *map;
}

void report(const char* what, const BoxContent& c) {
    backend().notificationChanged(what, c.caption, c.text);
}

void showFor(unsigned id, const Notification& n) {
    Entry& e = entries()[id];
    if (!e.bubble) e.bubble = std::make_unique<BubbleWindow>();
    e.bubble->setContent(n);
    e.bubble->show(SW_SHOW);
    const unsigned generation = ++e.generation;
    if (n.durationSeconds > 0)
        MessageLoop::instance().runAfter(n.durationSeconds * 1000, [id, generation] {
            auto it = entries().find(id);
            if (it != entries().end() && it->second.generation == generation)
                it->second.bubble->show(SW_HIDE);
        });
}

}  // namespace

bool notificationAdd(const Notification& n) {
    const bool replaced = entries().count(n.id) > 0;
    showFor(n.id, n);
    report(replaced ? "update" : "add", entries()[n.id].bubble->content());
    return true;
}

bool notificationUpdate(const Notification& n) {
    if (!entries().count(n.id)) return false;
    showFor(n.id, n);
    report("update", entries()[n.id].bubble->content());
    return true;
}

bool notificationRemove(unsigned id) {
    auto it = entries().find(id);
    if (it == entries().end()) return false;
    report("remove", it->second.bubble->content());
    entries().erase(it);
    return true;
}

bool notificationShown(unsigned id) {
    auto it = entries().find(id);
    return it != entries().end() && it->second.bubble->isShown();
}

std::string describeNotifications() {
    std::string text;
    for (auto& [id, e] : entries())
        if (e.bubble->isShown())
            text += "Notification [" + toUtf8(e.bubble->content().caption) + "] " +
                    toUtf8(e.bubble->content().text) + "\n";
    return text;
}

WString htmlToText(WStringView html) {
    WString text;
    bool inTag = false;
    for (char16_t c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return trim(text);
}

void resetNotifications() {
    entries().clear();
}

}  // namespace plat
