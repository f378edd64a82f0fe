<?php
/*
[Rapor]
Baslik=Hareket Listesi
RaporTipi=1
DurumGoster=1
RaporNo=4
*/
// Every entry and exit of the period per person, with the time between them, the reason code
// and, as the program's settings ask, the terminals and the marks of hand edits.
require __DIR__ . '/RaporOrtak.inc';

[$bas, $son, $db, $kosul, $degerler] = rv_donem_raporu('HareketGor');
$satirlar = rv_sorgu($db, "select h.PersonelID, h.Tarih, h.GirisSaat, h.TarihCikis, h.CikisSaat, h.GirisCihazID, "
    . "h.CikisCihazID, h.GirisMudahale, h.CikisMudahale, n.NedenAdi, p.KartNo, p.SicilNo, p.Adi, p.Soyadi "
    . "from hareketler h join personel p on p.ID = h.PersonelID "
    . "left join nedenkodlari n on n.NedenKodu = h.NedenKodu and h.NedenKodu <> 0 "
    . "where h.Tarih between ? and ? and $kosul order by " . rv_siralama() . ', h.Tarih, h.GirisSaat, h.id',
    array_merge([$bas, $son], $degerler));
rv_ilerleme(50);

// Minutes from entry to exit; the exit may fall on the next day. Null when a side is missing.
function sure(array $h): ?int
{
    if ($h['GirisSaat'] === null || $h['CikisSaat'] === null) {
        return null;
    }
    $cikisTarihi = ($h['TarihCikis'] && $h['TarihCikis'] > '1900-01-01') ? $h['TarihCikis'] : $h['Tarih'];
    $giris = strtotime($h['Tarih'] . ' ' . $h['GirisSaat'] . ' UTC'); // wall-clock minutes, no clock change
    $cikis = strtotime($cikisTarihi . ' ' . $h['CikisSaat'] . ' UTC');
    if ($cikis < $giris) {
        $cikis += 86400; // an exit before the entry closes it on the next day
    }
    return intdiv($cikis - $giris, 60);
}

$cihazlar = rv_tamsayi('cihazlari_goster') === 1;
$elle = rv_tamsayi('elle_mudahale_goster') === 1;
$sicil = rv_tamsayi('cpsicilno', 1) === 1;
rv_sayfa_basi($db, 'Hareket Listesi', 'Dönem: ' . rv_tarih_tr($bas) . ' - ' . rv_tarih_tr($son));
if ($satirlar === []) {
    rv_bos_bitir('Dönemde hareket yok.');
}
$basliklar = ['Tarih', 'Giriş', 'Çıkış', 'Süre', 'Neden'];
if ($cihazlar) {
    array_push($basliklar, 'Giriş Cihazı', 'Çıkış Cihazı');
}
rv_tablo_basi($basliklar, [3]);
$kolon = count($basliklar);
$oncekiKisi = null;
$kisiDakika = 0;
$kisiSatir = 0;
$ara = function () use (&$kisiDakika, &$kisiSatir, $kolon) {
    echo '<tr class="toplam"><td colspan="3">', $kisiSatir, ' hareket</td><td class="sayi">', rv_sure($kisiDakika),
        '</td><td colspan="', $kolon - 4, "\"></td></tr>\n";
};
foreach ($satirlar as $n => $h) {
    if ($h['PersonelID'] !== $oncekiKisi) {
        if ($oncekiKisi !== null) {
            $ara();
        }
        $oncekiKisi = $h['PersonelID'];
        $kisiDakika = $kisiSatir = 0;
        echo "<tr class=\"grup\"><td colspan=\"$kolon\">", rv_e($h['KartNo']),
            $sicil && $h['SicilNo'] ? ' / ' . rv_e($h['SicilNo']) : '', ' &nbsp; ',
            rv_e(trim($h['Adi'] . ' ' . $h['Soyadi'])), "</td></tr>\n";
    }
    $dk = sure($h);
    $kisiDakika += $dk ?? 0;
    $kisiSatir++;
    $giris = rv_saat($h['GirisSaat']) . ($elle && (int)$h['GirisMudahale'] !== 0 ? ' (E)' : '');
    $cikis = rv_saat($h['CikisSaat']) . ($elle && (int)$h['CikisMudahale'] !== 0 ? ' (E)' : '');
    if ($h['TarihCikis'] && $h['TarihCikis'] > $h['Tarih'] && $h['CikisSaat'] !== null) {
        $cikis .= ' (' . rv_tarih_tr($h['TarihCikis']) . ')';
    }
    echo '<tr><td class="tarih">', rv_tarih_tr($h['Tarih']), '</td><td class="saat">', rv_e($giris),
        '</td><td class="saat">', rv_e($cikis), '</td>',
        '<td class="sayi">', $dk === null ? '' : rv_sure($dk), '</td><td>', rv_e($h['NedenAdi']), '</td>';
    if ($cihazlar) {
        echo '<td>', rv_e((string)($h['GirisCihazID'] ?? '')), '</td><td>', rv_e((string)($h['CikisCihazID'] ?? '')),
            '</td>';
    }
    echo "</tr>\n";
    if ($n % 500 === 0) {
        rv_ilerleme(50 + intdiv(50 * $n, count($satirlar)));
    }
}
$ara();
rv_tablo_sonu();
if ($elle) {
    echo "<p>(E): elle girilmiş ya da düzeltilmiş saat.</p>\n";
}
rv_ilerleme(100);
rv_sayfa_sonu();
