// One trading day of minute data behind the intraday chart: the stock and index model
// (StockMinuteData) or the futures model (FuturesMinuteData), chosen by the packets. Prices
// are thousandths of the currency unit; a minute index counts trading minutes from the
// start of the session. What both models keep alike (the minute table, the quote values,
// the session table that maps minute indexes to clock times, the listeners) lives here;
// the models decode their own packets. Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/DataModel.h"
#include "platform/Str.h"

class MinuteDataSource : public DataModel {
  public:
    struct Minute {
        int32_t price = 0;
        int32_t average = 0;  // running average price (0 for indices)
        int32_t extra = 0;    // the extra line's price (stock model, extended layout)
        int32_t volume = 0;   // volume traded in the minute
    };

    explicit MinuteDataSource(int defaultSessionMinutes) : sessionMinutes(defaultSessionMinutes) {}

    // --- what differs between the models ---
    virtual bool hasExtendedRecords() const { return false; }
    virtual int getMarkCount() const { return 0; }
    // The minute index of mark number `index`; -1 out of range.
    virtual int getMarkMinute(int) const { return -1; }
    // 2 when at least two marks fall on the minute, else -1.
    virtual int getMarkKind(int) const { return -1; }
    // The HHMMSS times of the marks on the minute, joined by ",".
    virtual plat::WString getMarkText(int) const { return {}; }
    virtual int getPreClose() const { return preClose; }
    virtual int getPreSettlePrice() const { return 0; }
    virtual int getOpenInterestChange() const { return 0; }
    virtual int getTotalVolume() const { return totalVolume; }
    virtual float getTotalAmount() const { return 0.0f; }
    virtual float getOpenInterest() const { return 0.0f; }
    virtual bool isNotIndex() const = 0;
    // Decodes a minute packet (what follows the outer header and the period table);
    // true when it was taken. A refused packet leaves the minute table and quote values
    // as they were and tells no listener.
    virtual bool parseMinutePacket(const uint8_t* data, int type,
                                   const plat::WString& referenceText, std::size_t length,
                                   int refreshFlag) = 0;
    // A time-mark list; true when taken.
    virtual bool parseMarkList(const uint8_t* data, std::size_t length) = 0;

    // --- alike in both ---
    int getMinuteCount() const { return minuteCount; }
    int getRefreshFlag() const { return refreshFlag; }
    int getPrice(int minute) const { return inRange(minute) ? minutes[minute].price : 0; }
    int getExtraValue(int minute) const { return inRange(minute) ? minutes[minute].extra : 0; }
    int getAveragePrice(int minute) const { return inRange(minute) ? minutes[minute].average : 0; }
    int getVolume(int minute) const { return inRange(minute) ? minutes[minute].volume : 0; }
    int getLastPrice() const { return lastPrice; }
    int getOpenPrice() const { return openPrice; }
    int getHighPrice() const { return highPrice; }
    int getLowPrice() const { return lowPrice; }
    // The clock time of the last minute received as HHMM (1130 = 11:30).
    int getLastTime() const { return lastTime; }
    float getOrderRatio() const { return orderRatio; }
    bool isDataReady() const { return dataReady; }
    int getMarketType() const;

    // Minutes on the time axis (the sum of the session table's periods) and half of them.
    int getSessionMinutes() const { return sessionMinutes; }
    int getHalfSessionMinutes() const { return sessionMinutes / 2; }
    // "%02d:%02d" of the minute's clock time.
    plat::WString getMinuteTimeText(int minute) const;
    // The start (0), middle (1) and end (2) labels of the time axis.
    plat::WString getAxisTimeText(int k) const;
    // The session table: `count` entries of {uint16 start, uint16 end} clock minutes since
    // midnight, little-endian. A null table or a count of 0 keeps the old one, and so does
    // a table whose periods sum to more minutes than a day has.
    void setTradingPeriods(const uint8_t* table, int count);

    void notifyDataChanged() { notifyListeners(0); }
    virtual void notifyMarksChanged() {}

    // The clock value HHMM of a packet's last-minute index: 9:30 plus the index, the
    // midday break skipped after 120 minutes.
    static int lastTimeOf(int lastMinuteIndex);
    // The reference text of the outer header as a number.
    static int referenceOf(const plat::WString& text);

    static constexpr int kMinutesPerDay = 24 * 60;

  protected:
    struct Period {
        int firstMinute, startClock, length;
    };
    // The clock minute (since midnight) of a minute index that no period holds.
    virtual int defaultClock(int minute) const = 0;
    bool inRange(int minute) const { return minute >= 0 && minute < minuteCount; }
    // The running part of a minute table shared by the models: prices of minutes without
    // trades carried on, the first one from the open (or the reference price).
    int32_t firstPrice() const { return openPrice != 0 ? openPrice : preClose; }
    // An i32 of a quote block (the caller checked that the block is whole).
    static int32_t blockInt(const uint8_t* block, std::size_t offset);
    // Open, high, low and latest price: the first four fields of both models' blocks.
    void takePrices(const uint8_t* block);

    std::vector<Minute> minutes;  // at least minuteCount entries
    int minuteCount = 0;
    int refreshFlag = 0;
    bool recordsValid = false;
    bool dataReady = false;
    int openPrice = 0, preClose = 0, highPrice = 0, lowPrice = 0, lastPrice = 0;
    int lastTime = 0;
    int16_t securityType = 0;
    int totalVolume = 0;
    float orderRatio = 0.0f;

  private:
    std::vector<Period> periods;
    int sessionMinutes;
};
