// The node tree's lazy update, the draw lists and the updater.
#include <gtest/gtest.h>

#include "tests/support/gl_fake.h"

#include <memory>
#include <string>
#include <vector>

#include "scene/objects/draw_packet.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/nodes/updater_element.h"
#include "scene/resources/res_registry.h"
#include "scene/resources/resource.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"

namespace {

// A render item that counts its visits and the requests of its children.
class Counted : public zov_cRenderItem {
 public:
  Counted(core_cUpdater* owner, const char* name) : zov_cRenderItem(owner, 0, 0, 0, 1, 1), name(name) {}
  void UpdateTree(int force) override {
    ++visits;
    zov_cRenderItem::UpdateTree(force);
  }
  void Enqueue(zov_cTreeNode* child, int force) override {
    ++enqueues;
    zov_cRenderItem::Enqueue(child, force);
  }
  bool HandleEvent(uintptr_t a, uintptr_t, uintptr_t, uintptr_t) override {
    events.push_back(name);
    return a != 0 || name[0] != 'A';  // event 0 stops at A
  }
  void SetRawNextSibling(zov_cTreeNode* n) { m_NextSibling = n; }
  void SetRawPendingNext(zov_cTreeNode* n) { m_PendingNext = n; }
  std::string name;
  int visits = 0, enqueues = 0;
  static std::vector<std::string> events;
};
std::vector<std::string> Counted::events;

// An updater that records what it is asked to take back and draw.
class RecUpdater : public core_cUpdater {
 public:
  void DestroyLayer(zov_cTreeNode* node) override {
    released.push_back(static_cast<Counted*>(node)->name);
  }
  void Prepare() override {}
  void Render(void*, void*) override {}
  void DrawElement(zov_cIdObject* item) override {
    drawn.push_back(item);
    lists.push_back(zov_GetCurrentList());
  }
  std::vector<std::string> released;
  std::vector<zov_cIdObject*> drawn;
  std::vector<int32_t> lists;
};

class NodeTree : public ::testing::Test {
 protected:
  void SetUp() override { registry_ = new zov_cResRegistry2D(); }
  void TearDown() override {
    nodes_.clear();
    delete zov_cResRegistry::GetDevice();
    delete registry_;
  }
  Counted* Node(const char* name, Counted* parent) {
    nodes_.push_back(std::make_unique<Counted>(nullptr, name));
    if (parent) parent->AddChild(nodes_.back().get());
    return nodes_.back().get();
  }
  void ResetCounts() {
    for (auto& n : nodes_) n->visits = n->enqueues = 0;
  }
  int Visits(Counted* n) const { return n->visits; }
  std::vector<std::unique_ptr<Counted>> nodes_;
  zov_cResRegistry* registry_ = nullptr;
};

TEST_F(NodeTree, AChangeDeepInTheTreeRecomputesOnlyItsBranch) {
  Counted* root = Node("root", nullptr);
  Counted* a = Node("A", root);
  Counted* a1 = Node("A1", a);
  Counted* leaf = Node("leaf", a1);
  Counted* b = Node("B", root);
  Counted* b1 = Node("B1", b);
  root->UpdateTree(0);
  ResetCounts();

  // The leaf and each ancestor are queued once...
  leaf->SetPos(3, 4);
  EXPECT_EQ(a1->enqueues + a->enqueues + root->enqueues, 3);
  EXPECT_TRUE(leaf->IsQueued() && a1->IsQueued() && a->IsQueued());
  // ...and a second change in the same frame queues nothing more.
  leaf->SetPos(5, 6);
  leaf->Move(1, 1);
  EXPECT_EQ(a1->enqueues + a->enqueues + root->enqueues, 3);
  EXPECT_EQ(a1->GetPendingList(), leaf);
  EXPECT_EQ(leaf->GetPendingNext(), nullptr);

  root->UpdateTree(0);
  EXPECT_EQ(Visits(root) + Visits(a) + Visits(a1) + Visits(leaf), 4);
  EXPECT_EQ(Visits(b) + Visits(b1), 0);
  EXPECT_FALSE(leaf->IsQueued() || a1->IsQueued() || a->IsQueued());
  EXPECT_FLOAT_EQ(leaf->GetWorldX(), 6);
  // Nothing changed: the next frame visits the root alone.
  ResetCounts();
  root->UpdateTree(0);
  EXPECT_EQ(Visits(root), 1);
  EXPECT_EQ(Visits(a), 0);
}

TEST_F(NodeTree, ASubtreeDirtyNodeIgnoresItsChildrenAndVisitsThemAll) {
  Counted* root = Node("root", nullptr);
  Counted* a = Node("A", root);
  Counted* a1 = Node("A1", a);
  Counted* a2 = Node("A2", a);
  Counted* leaf = Node("leaf", a1);
  root->UpdateTree(0);
  ResetCounts();
  a->SetPos(100, 0);
  leaf->SetPos(1, 0);
  // A1 queued the leaf; A, whose whole subtree is dirty, kept no list.
  EXPECT_EQ(a->GetPendingList(), nullptr);
  EXPECT_EQ(a1->GetPendingList(), leaf);
  root->UpdateTree(0);
  EXPECT_EQ(Visits(a1) + Visits(a2) + Visits(leaf), 3);
  EXPECT_FLOAT_EQ(leaf->GetWorldX(), 101);
  EXPECT_FLOAT_EQ(a2->GetWorldX(), 100);
}

TEST_F(NodeTree, PendingListsStayListsWhenNodesLeaveOrAreForced) {
  Counted* root = Node("root", nullptr);
  Counted* a = Node("A", root);
  Counted* a1 = Node("A1", a);
  Counted* leaf = Node("leaf", a1);
  root->UpdateTree(0);
  leaf->SetPos(1, 1);
  // A forced refresh of a queued node does not link it a second time.
  leaf->Refresh(1);
  EXPECT_EQ(a1->GetPendingList(), leaf);
  EXPECT_EQ(leaf->GetPendingNext(), nullptr);
  EXPECT_EQ(a->GetPendingList(), a1);
  EXPECT_EQ(a1->GetPendingNext(), nullptr);
  // Removing A1 empties A's list, so A leaves the root's.
  EXPECT_TRUE(a->RemoveChild(a1));
  EXPECT_EQ(a->GetPendingList(), nullptr);
  EXPECT_FALSE(a->IsQueued());
  EXPECT_EQ(root->GetPendingList(), nullptr);
  EXPECT_EQ(a1->GetParent(), nullptr);
  EXPECT_FALSE(a->RemoveChild(a1));
  ResetCounts();
  root->UpdateTree(0);
  EXPECT_EQ(Visits(a), 0);
}

TEST_F(NodeTree, InsertionOrderEventsAndRelease) {
  RecUpdater owner;
  auto root = std::make_unique<Counted>(&owner, "root");
  auto a = std::make_unique<Counted>(&owner, "A");
  auto b = std::make_unique<Counted>(&owner, "B");
  auto c = std::make_unique<Counted>(&owner, "C");
  auto a1 = std::make_unique<Counted>(&owner, "A1");
  root->AddChild(a.get());
  root->AddChild(b.get());
  root->InsertChild(c.get(), a.get());  // behind A
  a->AddChild(a1.get());
  EXPECT_EQ(root->GetFirstChild(), b.get());
  EXPECT_EQ(b->GetNextSibling(), a.get());
  EXPECT_EQ(a->GetNextSibling(), c.get());
  // Event 0 stops at A: A1 is not offered it.
  Counted::events.clear();
  root->HandleEventTree(0, 0, 0, 0);
  EXPECT_EQ(Counted::events, (std::vector<std::string>{"root", "B", "A", "C"}));
  // Release: children first, each handed to the owner.
  root->Release();
  EXPECT_EQ(owner.released, (std::vector<std::string>{"B", "A1", "A", "C", "root"}));
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  EXPECT_EQ(a1->GetParent(), nullptr);
}

TEST_F(NodeTree, AFreedLinkReadsAsTheEndOfTheList) {
  Counted* root = Node("root", nullptr);
  Counted* a = Node("A", root);
  Counted* b = Node("B", root);  // first child: B, then A
  root->UpdateTree(0);
  zov_cTreeNode* freed = reinterpret_cast<zov_cTreeNode*>(ZOV_FREED_LINK);
  a->SetRawNextSibling(freed);
  ResetCounts();
  root->UpdateTree(1);
  EXPECT_EQ(Visits(a) + Visits(b), 2);
  EXPECT_EQ(a->GetNextSibling(), nullptr);
  // The pending walk stops there too.
  a->SetPos(1, 0);
  a->SetRawPendingNext(freed);
  ResetCounts();
  root->UpdateTree(0);
  EXPECT_EQ(Visits(a), 1);
  EXPECT_FALSE(root->RemoveChild(root));
  a->SetRawNextSibling(nullptr);
  EXPECT_TRUE(root->RemoveChild(a));
  EXPECT_TRUE(root->RemoveChild(b));
}

// Items of the draw-list tests: priorities and depth keys only.
class Prio : public zov_cIdObject {
 public:
  Prio(int32_t prio, int32_t depthSigned = 0, uint32_t depthUnsigned = 0) {
    SetWorldPrio(prio);
    SetDepth(depthSigned, depthUnsigned);
  }
};

std::vector<zov_cIdObject*> ListOf(const zov_c3DArray& lists, int n) {
  std::vector<zov_cIdObject*> out;
  for (core_cLink* node = lists.Head(n); node; node = node->m_Next)
    out.push_back(static_cast<zov_cIdObject*>(static_cast<core_cListNode*>(node)->m_Payload));
  return out;
}

TEST_F(NodeTree, DrawListOrder) {
  Prio p5a(5), p3(3), p5b(5), neg(-1);
  // Bits 0 to 17 hold the priority as a signed 18-bit number.
  Prio big(131071), low(-131072);
  EXPECT_EQ(big.GetWorldPrio(), 131071);
  EXPECT_EQ(low.GetWorldPrio(), -131072);
  zov_c3DArray lists;
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    for (Prio* p : {&p5a, &p3, &p5b, &neg}) ASSERT_TRUE(lists.Add(p, n));
    EXPECT_EQ(ListOf(lists, n), (std::vector<zov_cIdObject*>{&neg, &p3, &p5b, &p5a}));
  }
  // List 2: descending depth key (signed part plus unsigned part), newest
  // first among equals.
  Prio k2a(0, 2, 0), k7(0, -1, 8), k2b(0, 0, 2), km3(0, -3, 0);
  EXPECT_EQ(k7.GetDepthKey(), 7);
  for (Prio* p : {&k2a, &k7, &k2b, &km3}) ASSERT_TRUE(lists.Add(p, 2));
  EXPECT_EQ(ListOf(lists, 2), (std::vector<zov_cIdObject*>{&k7, &k2b, &k2a, &km3}));
  EXPECT_FALSE(lists.Add(&p3, 4));
  EXPECT_FALSE(lists.Add(&p3, -1));
  EXPECT_EQ(lists.Head(4), nullptr);
  lists.Clear();
  for (int n = 0; n < 4; ++n) EXPECT_EQ(lists.Head(n), nullptr);
}

// The insertion rule written out plainly: lists 0, 1, 3 put a negative
// priority in front, else before the first item of a priority not below
// it; list 2 before the first item of a depth key not above it.
std::vector<zov_cIdObject*> Reference(const std::vector<zov_cIdObject*>& inserted, int n) {
  std::vector<zov_cIdObject*> out;
  for (zov_cIdObject* item : inserted) {
    auto at = out.begin();
    if (n == 2) {
      while (at != out.end() && (*at)->GetDepthKey() > item->GetDepthKey()) ++at;
    } else if (item->GetWorldPrio() >= 0) {
      while (at != out.end() && (*at)->GetWorldPrio() < item->GetWorldPrio()) ++at;
    }
    out.insert(at, item);
  }
  return out;
}

TEST_F(NodeTree, IndexedInsertionKeepsTheListOrderOverEveryRange) {
  std::vector<Prio> items;
  items.reserve(3000);
  uint32_t seed = 99;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 3000; ++i) {
    // Mostly small priorities with repeats, some negative, some past the
    // index (1024 and up, to the 18-bit limit); depth keys over their range.
    const uint32_t r = next() % 10;
    const int32_t prio = r < 6   ? static_cast<int32_t>(next() % 40)
                         : r < 7 ? -static_cast<int32_t>(next() % 50) - 1
                         : r < 8 ? static_cast<int32_t>(next() % 131072)
                                 : static_cast<int32_t>(1000 + next() % 60);
    items.emplace_back(prio, static_cast<int32_t>(next() % 128) - 64, next() % 128);
  }
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    zov_c3DArray lists;
    std::vector<zov_cIdObject*> inserted;
    // Two frames: the index starts afresh after Clear.
    for (int frame = 0; frame < 2; ++frame) {
      lists.Clear();
      inserted.clear();
      for (size_t i = frame; i < items.size(); i += 1 + frame) {
        ASSERT_TRUE(lists.Add(&items[i], n));
        inserted.push_back(&items[i]);
      }
      EXPECT_EQ(ListOf(lists, n), Reference(inserted, n));
    }
    lists.Clear();
  }
}

TEST_F(NodeTree, TwoThousandItemsInOneFrameLoseNothing) {
  std::vector<Prio> items;
  items.reserve(2000);
  for (int i = 0; i < 2000; ++i) items.emplace_back((i * 7919) % 61 - 5);
  zov_c3DArray lists;
  for (Prio& p : items) ASSERT_TRUE(lists.Add(&p, 0));
  std::vector<zov_cIdObject*> list = ListOf(lists, 0);
  ASSERT_EQ(list.size(), 2000u);
  EXPECT_EQ(lists.GetSkipped(), 0u);
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 4u);
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i]->GetWorldPrio() >= 0) {
      EXPECT_LE(list[i - 1]->GetWorldPrio(), list[i]->GetWorldPrio()) << i;
    }
  }
  // The next frame reuses the nodes: no further block.
  lists.Clear();
  for (Prio& p : items) lists.Add(&p, 0);
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 4u);
  lists.Clear();
  // A pool that cannot grow: the items past it are skipped and counted.
  zov_cResRegistry::SetListNodeBlockLimit(4);
  for (Prio& p : items) lists.Add(&p, 1);
  for (Prio& p : items) lists.Add(&p, 3);
  EXPECT_EQ(ListOf(lists, 1).size() + ListOf(lists, 3).size(), 4u * ZOV_LIST_NODE_COUNT);
  EXPECT_EQ(lists.GetSkipped(), 4000u - 4u * ZOV_LIST_NODE_COUNT);
  zov_cResRegistry::SetListNodeBlockLimit(0);
  lists.Clear();
}

// A resource that takes the packets of updater elements.
class PacketResource : public zov_cResource {
 public:
  PacketResource() : zov_cResource(nullptr, "res") {}
  void Unload() override {}
  bool Draw(zov_cDrawPacket* packet) override {
    kinds.push_back(packet->m_Kind);
    count = packet->m_Count;
    first = packet->m_First;
    second = packet->m_Second;
    return true;
  }
  std::vector<int32_t> kinds;
  uint32_t count = 0;
  uint8_t *first = nullptr, *second = nullptr;
};

TEST_F(NodeTree, UpdaterRunsItsListsInOrderAndFillsElements) {
  RecUpdater updater;
  EXPECT_TRUE(updater.IsRunning());
  EXPECT_EQ(updater.GetDevice(), zov_cResRegistry::GetDevice());
  Prio bright(0), first(1), second(0), depth(0, 3, 0);
  updater.GetLists().Add(&bright, 3);
  updater.GetLists().Add(&depth, 2);
  updater.GetLists().Add(&first, 1);
  updater.GetLists().Add(&second, 0);
  // The bright list is drawn in the device's scene: RunLists opens it (or,
  // open already, re-frames it) before the list.
  vrGLFake gl;
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  ASSERT_FALSE(device->IsSceneOpen());
  updater.RunLists();
  EXPECT_EQ(updater.drawn, (std::vector<zov_cIdObject*>{&second, &first, &depth, &bright}));
  EXPECT_EQ(updater.lists, (std::vector<int32_t>{0, 0, 0, 3}));
  EXPECT_EQ(updater.GetDrawCount(), 4u);
  EXPECT_TRUE(device->IsSceneOpen());
  device->EndScene();
  updater.ClearLists();

  PacketResource resource;
  zov_cUpdaterElement* e1 = updater.AddElement(&resource, 3, 1);
  zov_cUpdaterElement* e2 = updater.AddElement(&resource, 0, 1);
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(updater.GetElements(), e2);
  EXPECT_EQ(resource.GetReferences(), 2);
  EXPECT_EQ(e1->GetSecondArray() - e1->GetFirstArray(), 3 * ZOV_ELEMENT_RECORD_SIZE);
  EXPECT_EQ(e1->GetFirstArray()[3 * 2 * ZOV_ELEMENT_RECORD_SIZE - 1], 0);
  updater.QueueElements();
  EXPECT_EQ(ListOf(updater.GetLists(), 1).size(), 2u);
  zov_cDrawPacket packet{};
  EXPECT_TRUE(e1->Fill(&packet));
  EXPECT_EQ(resource.kinds, std::vector<int32_t>{ZOV_PACKET_ELEMENTS});
  EXPECT_EQ(resource.count, 3u);
  EXPECT_EQ(resource.first, e1->GetFirstArray());
  EXPECT_FALSE(e1->IsPending());
  EXPECT_TRUE(e2->IsPending());
  updater.Clear();
  EXPECT_EQ(updater.GetElements(), nullptr);
  EXPECT_EQ(resource.GetReferences(), 0);
  EXPECT_EQ(updater.GetLists().Head(1), nullptr);
}

class MadeObject : public zov_cSceneObject {
 public:
  MadeObject(const char* name, void* scene, const core_cParam*) : zov_cSceneObject(name, scene) {}
};

TEST_F(NodeTree, CreateObjectGoesThroughTheRegistrysCreator) {
  RecUpdater updater;
  zov_cResRegistry::AddCreator(new zov_cSceneObjectCreatorOf<MadeObject>("Made"));
  zov_cSceneObject* made = updater.CreateObject("m1", "Made", nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetScene(), &updater);
  EXPECT_STREQ(made->GetName().Text(), "m1");
  EXPECT_EQ(made->GetCreator()->FindObject(core_cString("m1")), made);
  EXPECT_EQ(updater.CreateObject("x", "Unknown", nullptr), nullptr);
  made->GetCreator()->DestroyObject(made);
}
}  // namespace
