// The game's menu bar as plain Qt menus, for the reference windows that the benchmarks measure
// the game against: the same items and mnemonics, none of them doing anything.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

inline void AddGameMenuBar(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    QMenu* game = bar->addMenu(QString::fromUtf8("ゲーム(&G)"));
    for (const char* item :
         {"新規ゲーム(&N)", "", "超初級(&3x3)", "初級(&6x6)", "中級(&9x9)", "上級(&12x12)",
          "メガトン級(99x99)", "盤面の変更(&C)...", "", "ハイスコア(&H)...", "", "終了(&X)"}) {
        if (*item)
            game->addAction(QString::fromUtf8(item));
        else
            game->addSeparator();
    }
    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    help->addAction(QString::fromUtf8("ペルモラの遊び方(&H)"));
    help->addSeparator();
    help->addAction(QString::fromUtf8("バージョン情報(&A)..."));
}
