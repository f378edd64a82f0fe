<?php
/*
[Rapor]
Baslik=Günlük Devam Listesi
RaporTipi=1
TekTarih=1
DurumGoster=1
RaporNo=1
*/
// Everyone employed on the day with the day's entries and exits, leave and, once the day is
// calculated, late arrival and early leaving.
require __DIR__ . '/RaporOrtak.inc';

$tarih = rv_tarih('baslangic');
$db = rv_baglan();
rv_ilerleme(5);
[$kosul, $degerler] = rv_personel_kosulu('HareketGor');
$calisan = "($kosul) and p.GirisTarihi <= ? and (p.CikisTarihi is null or p.CikisTarihi < '1900-01-02' or p.CikisTarihi >= ?)";
$calisanDegerleri = array_merge($degerler, [$tarih, $tarih]);

$kisiler = rv_sorgu($db, "select p.ID, p.KartNo, p.SicilNo, p.Adi, p.Soyadi from personel p where $calisan order by "
    . rv_siralama(), $calisanDegerleri);
rv_ilerleme(20);

$hareketler = [];
foreach (rv_sorgu($db, "select h.PersonelID, h.GirisSaat, h.CikisSaat, h.GirisCihazID, h.CikisCihazID, h.GirisMudahale, "
    . "h.CikisMudahale, n.NedenAdi from hareketler h join personel p on p.ID = h.PersonelID "
    . "left join nedenkodlari n on n.NedenKodu = h.NedenKodu and h.NedenKodu <> 0 "
    . "where h.Tarih = ? and $calisan order by h.PersonelID, h.GirisSaat, h.id",
    array_merge([$tarih], $calisanDegerleri)) as $h) {
    $hareketler[$h['PersonelID']][] = $h;
}
rv_ilerleme(40);

$izinler = [];
foreach (rv_sorgu($db, "select i.PersonelId, i.GunIciIzin, i.Basla, i.Bitis, i.Aciklama, t.TatilAdi from personelizin i "
    . "join personel p on p.ID = i.PersonelId left join tatiller t on t.id = i.TatilID "
    . "where i.Tarih = ? and $calisan order by i.Basla", array_merge([$tarih], $calisanDegerleri)) as $i) {
    $izinler[$i['PersonelId']][] = $i;
}
rv_ilerleme(60);

$gecErken = [];
if (rv_tamsayi('gecgelme_erkencikma_goster', 1) === 1) {
    foreach (rv_sorgu($db, "select r.personel_id, r.aciklama, sum(r.dakika) dakika from hesap_sonuclari r "
        . "join personel p on p.ID = r.personel_id where r.tarih = ? and (r.aciklama like 'Ceza [Geç Gelme%' "
        . "or r.aciklama like 'Ceza [Erken Çıkma%') and $calisan group by r.personel_id, r.aciklama",
        array_merge([$tarih], $calisanDegerleri)) as $r) {
        $tur = str_contains($r['aciklama'], 'Geç') ? 'Geç' : 'Erken';
        $gecErken[$r['personel_id']][$tur] = ($gecErken[$r['personel_id']][$tur] ?? 0) + (int)$r['dakika'];
    }
}
rv_ilerleme(70);

$cihazlar = rv_tamsayi('cihazlari_goster') === 1;
$elle = rv_tamsayi('elle_mudahale_goster') === 1;
$sicil = rv_tamsayi('cpsicilno', 1) === 1;
$gecRenk = rv_renk_stili('gec_erken_rengi');
$devamsizRenk = rv_renk_stili('devamsiz_rengi');

rv_sayfa_basi($db, 'Günlük Devam Listesi', 'Tarih: ' . rv_tarih_tr($tarih));
if ($kisiler === []) {
    rv_bos_bitir('Bu tarihte listelenecek personel yok.');
}
$basliklar = ['Kart No'];
if ($sicil) {
    $basliklar[] = 'Sicil No';
}
array_push($basliklar, 'Adı Soyadı', 'Giriş', 'Çıkış');
if ($cihazlar) {
    array_push($basliklar, 'Giriş Cihazı', 'Çıkış Cihazı');
}
array_push($basliklar, 'Durum', 'Geç / Erken');
rv_tablo_basi($basliklar);
$sayac = ['gelen' => 0, 'gelmeyen' => 0, 'izinli' => 0];
foreach ($kisiler as $n => $k) {
    $id = $k['ID'];
    $giris = $cikis = $gCihaz = $cCihaz = [];
    foreach ($hareketler[$id] ?? [] as $h) {
        $giris[] = rv_saat($h['GirisSaat']) . ($elle && (int)$h['GirisMudahale'] !== 0 ? ' (E)' : '');
        $cikis[] = rv_saat($h['CikisSaat']) . ($elle && (int)$h['CikisMudahale'] !== 0 ? ' (E)' : '');
        $gCihaz[] = (string)($h['GirisCihazID'] ?? '');
        $cCihaz[] = (string)($h['CikisCihazID'] ?? '');
    }
    $durum = [];
    $tamGunIzin = false;
    foreach ($izinler[$id] ?? [] as $i) {
        $ad = $i['TatilAdi'] ?? 'İzin';
        if ((int)$i['GunIciIzin'] === 1) {
            $durum[] = $ad . ' ' . rv_saat($i['Basla']) . '-' . rv_saat($i['Bitis']);
        } else {
            $durum[] = $ad;
            $tamGunIzin = true;
        }
    }
    $stil = '';
    if ($hareketler[$id] ?? false) {
        array_unshift($durum, 'Geldi');
        $sayac['gelen']++;
    } elseif ($tamGunIzin) {
        $sayac['izinli']++;
    } else {
        array_unshift($durum, 'Gelmedi');
        $sayac['gelmeyen']++;
        $stil = $devamsizRenk;
    }
    $ge = [];
    foreach ($gecErken[$id] ?? [] as $tur => $dk) {
        $ge[] = $tur . ' ' . rv_sure($dk);
    }
    echo '<tr><td class="kod">', rv_e($k['KartNo']), '</td>';
    if ($sicil) {
        echo '<td class="kod">', rv_e($k['SicilNo']), '</td>';
    }
    echo '<td>', rv_e(trim($k['Adi'] . ' ' . $k['Soyadi'])), '</td>',
        '<td class="saat">', implode('<br>', array_map('rv_e', $giris)), '</td>',
        '<td class="saat">', implode('<br>', array_map('rv_e', $cikis)), '</td>';
    if ($cihazlar) {
        echo '<td>', implode('<br>', array_map('rv_e', $gCihaz)), '</td>',
            '<td>', implode('<br>', array_map('rv_e', $cCihaz)), '</td>';
    }
    echo "<td$stil>", rv_e(implode(', ', $durum)), '</td>',
        '<td', $ge ? $gecRenk : '', '>', rv_e(implode(', ', $ge)), "</td></tr>\n";
    if ($n % 200 === 0) {
        rv_ilerleme(70 + intdiv(30 * $n, count($kisiler)));
    }
}
rv_tablo_sonu();
echo '<p>Toplam ', count($kisiler), ' kişi: ', $sayac['gelen'], ' gelen, ', $sayac['gelmeyen'], ' gelmeyen, ',
    $sayac['izinli'], " izinli.</p>\n";
rv_ilerleme(100);
rv_sayfa_sonu();
